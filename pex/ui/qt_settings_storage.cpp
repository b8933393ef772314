/*
 * Maps the model's string and integer settings to QSettings values named "group/key", with the
 * caller's default where reading finds nothing usable.
 */
#include "qt_settings_storage.h"

QString QSettingsStorage::Key(const std::string& key) const {
    return m_group + QLatin1Char('/') + QString::fromStdString(key);
}

std::string QSettingsStorage::ReadString(const std::string& key, const std::string& def) {
    const QVariant v = m_settings.value(Key(key));
    // Validity tells a missing key from a stored empty string, which is returned as it is.
    return v.isValid() ? v.toString().toStdString() : def;
}

int QSettingsStorage::ReadInt(const std::string& key, int def) {
    const QVariant v = m_settings.value(Key(key));
    // A missing value and text such as "abc" both fail the conversion and give def.
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : def;
}

void QSettingsStorage::WriteString(const std::string& key, const std::string& value) {
    m_settings.setValue(Key(key), QString::fromStdString(value));
}

void QSettingsStorage::WriteInt(const std::string& key, int value) {
    m_settings.setValue(Key(key), value);
}
