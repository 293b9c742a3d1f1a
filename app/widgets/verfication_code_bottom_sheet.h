#pragma once

#include <QWidget>

#include <memory>

class CodeBoxes;
class ProfileController;
class QLabel;

// The profile's code sheet: the message of its kind (1 the changed phone, 2 the alternate phone,
// 3 the e-mail) and the four boxes. The code goes to the kind's check once all four hold a digit;
// the controller closes the sheet when the code is taken.
class VerficationCodeBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit VerficationCodeBottomSheet(int codeType, QWidget* parent = nullptr);
    ~VerficationCodeBottomSheet() override;

    int codeType() const { return m_codeType; }
    CodeBoxes* boxes() const { return m_boxes; }
    // The message shown for a kind, untranslated.
    static QString messageKey(int codeType);

private:
    int m_codeType;
    std::shared_ptr<ProfileController> m_controller;
    CodeBoxes* m_boxes = nullptr;
};
