// The About window: product name and version, our copyright, rights and
// credit lines, short instructions as rich text, and two links that hand
// "mailto:" + ContactEmail and "http://" + WebsiteHost to the desktop.
//
// The program creates the one object when Help, About is first chosen and
// shows that same object modally each time (exec()), so what the user typed
// into the instructions stays and the window opens where it was last.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class QTextEdit;

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* AboutImage;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;
    QTextEdit* HelpText;
    QLabel* LabelEmail;
    QLabel* LabelWebsite;
    QLabel* Rights;

public slots:
    // Runs once, from the constructor: writes the instructions into HelpText.
    void FormCreate(QObject* Sender);
    void LabelEmailClick(QObject* Sender);
    void LabelWebsiteClick(QObject* Sender);
    void LabelEmailMouseLeave(QObject* Sender);
    void LabelEmailMouseEnter(QObject* Sender);
    void LabelWebsiteMouseEnter(QObject* Sender);
    void LabelWebsiteMouseLeave(QObject* Sender);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps, in order; the controls exist by then.
    void setUpWindow();
    void setUpPanel();
    void setUpLabels();
    void setUpCloseButton();
    void setUpHelpText();

    void placeLabels();
    bool labelsPlaced_ = false;

    // The first showing is centred on a guess at the window manager's frame
    // and centred again once the real frame is known.
    enum class Centring { Done, AwaitingFrame, FrameRequested };
    Centring centring_ = Centring::Done;
    void followFrame(bool moved);
};

// Top-left corner of a window of outer size `outer` (frame included) centred
// on `screen`, by integer halves, never left of or above the screen:
//   1280 x 1024 screen, 260 x 413 window -> (510, 305)
//   200 x 300 screen, 260 x 413 window   -> (0, 0)
QPoint CentredOnScreen(const QRect& screen, const QSize& outer);
