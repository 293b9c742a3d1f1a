#pragma once

#include "widgets/tap_frame.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;

// The row of the account pages: a plain entry (its title key, shown translated, and its icon), the
// red destructive entry (`isLogout`), or, for the icon "assets/images/sedit.svg", the profile row
// (avatar, name and number; the title is not shown). Laid out left to right in both languages.
class SettingItem : public TapFrame {
    Q_OBJECT
public:
    struct Profile {
        QString profileImg; // an address; empty shows the bundled default avatar
        QString name;
        QString number;
    };

    SettingItem(const QString& icon, const QString& title, std::function<void()> onTap,
                std::optional<bool> isLogout = std::nullopt, QWidget* parent = nullptr);
    // The profile row.
    SettingItem(const QString& icon, const QString& title, std::function<void()> onTap,
                const Profile& profile, QWidget* parent = nullptr);

    static constexpr const char* profileIcon = "assets/images/sedit.svg";

    QString icon() const { return m_icon; }
    QString titleKey() const { return m_title; }
    bool isLogout() const { return m_isLogout; }
    bool isProfile() const;
    // The row's texts as shown: the title, or the profile's name and number.
    QString shownText() const;
    // Follows a new summary while the page is open (profile look only).
    void setProfile(const Profile& profile);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void build();

    QString m_icon;
    QString m_title;
    bool m_isLogout = false;
    Profile m_profile;
    QWidget* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_titleLabel = nullptr;
};
