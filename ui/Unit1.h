// The main window: three boxes for the volume factor, the width and the
// material, Calculate and Clear Form, the result box and the Help menu.
#pragma once

#include <QMainWindow>
#include <functional>

class QDialog;
class QInputMethodEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class MaterialBox;

class TQuorin : public QMainWindow {
    Q_OBJECT

public:
    explicit TQuorin(QWidget* parent = nullptr);

    // The About window that Help, About shows; none until it is set.
    void setAboutBox(QDialog* aboutBox);
    // The same, made by `create` the first time Help, About is chosen and
    // kept from then on, so that start-up need not build a hidden window.
    void setAboutBox(std::function<QDialog*()> create);

    QLineEdit* VolFactor;
    QLineEdit* Width;
    MaterialBox* Material;
    QPushButton* Calculate;
    QPushButton* ClearForm;
    QLineEdit* Result;
    QLabel* LabelVolume;
    QLabel* LabelWidth;
    QLabel* LabelMaterial;
    QPlainTextEdit* MaterialInfo;  // the material table, one line per entry; never shown
    QLabel* LabelFormula;
    QMenuBar* MainMenu1;
    QMenu* Help1;
    QAction* About1;
    QLabel* FormImage;

    void FormCreate(QObject* Sender);
    void CalculateClick(QObject* Sender);
    void ClearFormClick(QObject* Sender);
    // Key-press handlers get the typed character and reject it by setting it to '\0'.
    void VolFactorKeyPress(QObject* Sender, char& Key);
    void About1Click(QObject* Sender);
    void WidthKeyPress(QObject* Sender, char& Key);
    void MaterialKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void MaterialChange(QObject* Sender);
    void MaterialKeyPress(QObject* Sender, char& Key);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps, in order.
    void setUpWindow();
    QWidget* createClientArea();
    void createControls(QWidget* client);
    void createMenu();
    void createPicture(QWidget* client);
    void setUpKeyboard();
    void connectHandlers();

    // True when the key goes on to Qt's own handling of the box.
    bool typeInBox(QObject* box, const QKeyEvent& event);
    void typeCommittedText(QObject* box, const QInputMethodEvent& event);
    void fitOuterSize();

    std::function<QDialog*()> aboutBox_;
    bool frameRead_ = false;
};
