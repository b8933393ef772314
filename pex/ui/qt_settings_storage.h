#pragma once
// The settings storage of the editor on QSettings: the per-user profile of
// organisation "Kelmar", application "pex", in the group "Params".

#include <QSettings>
#include <QString>

#include "pex/model/settings.h"

class QSettingsStorage : public ISettingsStorage {
  public:
    /// Keys live under `group` of `settings`, which must outlive this object.
    explicit QSettingsStorage(QSettings& settings, QString group = QStringLiteral("Params"))
        : m_settings(settings), m_group(std::move(group)) {}

    std::string ReadString(const std::string& key, const std::string& def) override;
    int ReadInt(const std::string& key, int def) override;
    void WriteString(const std::string& key, const std::string& value) override;
    void WriteInt(const std::string& key, int value) override;

  private:
    QString Key(const std::string& key) const;

    QSettings& m_settings;
    QString m_group;
};
