#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <memory>

class MyDrawerController;

// An on/off switch: blue when on, grey when off.
class BiometricSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit BiometricSwitch(const QString& name, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The sheet behind "Biometrics": the face and fingerprint login flags, each stored as soon as its
// switch flips. Nothing else of the client depends on them.
class ChangeBiometrics : public QWidget {
    Q_OBJECT
public:
    explicit ChangeBiometrics(QWidget* parent = nullptr);

    BiometricSwitch* faceSwitch() const { return m_face; }
    BiometricSwitch* fingerSwitch() const { return m_finger; }

private:
    std::shared_ptr<MyDrawerController> m_drawer;
    BiometricSwitch* m_face = nullptr;
    BiometricSwitch* m_finger = nullptr;
};
