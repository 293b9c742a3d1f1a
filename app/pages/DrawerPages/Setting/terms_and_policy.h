#pragma once

#include <QWidget>

#include <memory>

class MyDrawerController;

// One legal text the server keeps as HTML for the chosen levels: `kind` 1 the terms and conditions,
// 2 the privacy policy (any other kind asks for the privacy policy and shows nothing). It loads its
// text as it opens; a load that failed says why with a retry.
class TermsAndPolicy : public QWidget {
    Q_OBJECT
public:
    TermsAndPolicy(const QString& title, int kind, QWidget* parent = nullptr);
    ~TermsAndPolicy() override;

    // The HTML as it is shown: each "\r\n" a paragraph break.
    static QString shownHtml(const QString& text);

private:
    void load();
    void build(QWidget* body);

    QString m_title;
    int m_kind;
    std::shared_ptr<MyDrawerController> m_drawer;
};
