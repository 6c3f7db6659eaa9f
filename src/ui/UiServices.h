#pragma once
#include <QString>
#include <functional>

class AppDataStore;
class AudioInterfaceManager;
class DialogHost;
class Layout;
class Navigator;
class Settings;

// What every screen is given by the application instead of the application
// itself: the screen metrics, the dialogs layer, where to go next, the app's
// small state (options, usage, rating flags) and the interface sounds.
struct UiServices
{
    Layout* layout = nullptr;
    DialogHost* dialogs = nullptr;
    Navigator* navigator = nullptr;
    AppDataStore* state = nullptr;
    // The interface sounds, or none until the data file has arrived.
    std::function<AudioInterfaceManager*()> interfaceSounds;

    Settings& GetSettings() const;
    // Plays one of "r", "w", "score", "start", "rollover" or "wordDrop", when the sounds exist.
    void PlayInterfaceSound(const QString& group) const;
    AudioInterfaceManager* InterfaceSounds() const { return interfaceSounds ? interfaceSounds() : nullptr; }
};
