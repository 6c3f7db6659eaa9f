/*
 * Keeps the options in a shared record that is never null, as the getters use it unchecked: the
 * constructor makes one and null replacements are ignored.
 */
#include "ui/Settings.h"

Settings::Settings(AppStore store) : m_store(store), m_settingsPersistence(std::make_shared<SettingsPersistence>()) {}

bool Settings::GetShowExternalLinks() const
{
    // The stored choice stays untouched; only the answer is overridden.
    if (m_store == AppStore::LAUNCHPAD)
        return false;
    return m_settingsPersistence->m_bShowExternalLinks;
}

void Settings::SetSettingsPersistence(std::shared_ptr<SettingsPersistence> record)
{
    if (record)
        m_settingsPersistence = std::move(record);
}
