#pragma once

#include <QAbstractButton>

#include <functional>

// A row of a side menu: an asset icon and a title key (shown translated) that runs its action when
// tapped, or with Space while focused.
class DrawerItem : public QAbstractButton {
    Q_OBJECT
public:
    DrawerItem(const QString& icon, const QString& titleKey, std::function<void()> onTap,
               QWidget* parent = nullptr);

    // The student drawer's look: a square tile, the icon in a light round badge over the caption.
    void setTile(bool tile);
    bool isTile() const { return m_tile; }

    QString icon() const { return m_icon; }
    QString titleKey() const { return m_titleKey; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icon;
    QString m_titleKey;
    int m_iconSize;
    int m_gap;
    bool m_tile = false;
};
