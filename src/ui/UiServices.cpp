/*
 * Forwards to the shared state and sounds; a sound asked for too early is dropped silently.
 */
#include "ui/UiServices.h"
#include "media/AudioInterfaceManager.h"
#include "ui/AppDataStore.h"

Settings& UiServices::GetSettings() const { return state->GetSettings(); }

void UiServices::PlayInterfaceSound(const QString& group) const
{
    if (AudioInterfaceManager* sounds = InterfaceSounds())
        sounds->triggerSound(group);
}
