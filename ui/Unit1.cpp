#include "Unit1.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <initializer_list>
#include <string>

#include "gem_pictures.h"
#include "guard.h"
#include "material_box.h"
#include "material_table.h"
#include "messages.h"
#include "number_text.h"
#include "numeric_key.h"
#include "typed_character.h"
#include "wayland_window_states.h"
#include "weight_calculation.h"
#include "window_facts.h"
#include "window_font.h"
#include "window_scale.h"

namespace {

namespace fm = facts::mainwindow;

QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->move(Scale()(place.topLeft()));
    label->adjustSize();  // as wide as its caption
    return label;
}

QLineEdit* AddEditBox(QWidget* parent, const char* name, const QString& accessibleName,
                      const QRect& place) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    box->setGeometry(Scale()(place));
    RemoveLengthLimit(box);
    return box;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                       const QRect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(caption);
    button->setGeometry(Scale()(place));
    return button;
}

// The numeric boxes' rule on the box as it stands before the key: the key
// when the model has an edit for it, '\0' for none. The line edit makes the
// edit itself, which keeps its undo history.
char NumericBoxKey(const QLineEdit* box, char key) {
    return quorin::NumericKeyEdit(BoxTextOf(box), key) ? key : '\0';
}

QString TableText() {
    QStringList lines;
    for (const std::string_view line : quorin::MaterialTable())
        lines << QString::fromUtf8(line.data(), qsizetype(line.size()));
    return lines.join(QLatin1Char('\n'));
}

// Opening the menu from the keyboard (Alt+H, F10) takes the focus to the
// menu bar, and Qt's line edit drops its selection on that, where a Windows
// edit box keeps it: a box entered by Tab would no longer have typing replace
// its text after Help, About. The box hears instead that the focus went to a
// popup, on which the line edit keeps its selection and otherwise does all it
// does on losing the focus.
class SelectionKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut ||
            static_cast<QFocusEvent*>(event)->reason() != Qt::MenuBarFocusReason)
            return false;
        QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(watched, &toPopup);
        return true;
    }
};

// Enter, and the keypad's Enter, press the focused push button, as they do on
// Windows and on GTK and KDE desktops; Qt's push button takes Enter only in a
// dialog. Neither button becomes the default button: Enter in a box still
// starts nothing.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* stroke = static_cast<QKeyEvent*>(event);
        if ((stroke->key() != Qt::Key_Return && stroke->key() != Qt::Key_Enter) ||
            (stroke->modifiers() & ~Qt::KeypadModifier))
            return false;
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

// The numeric boxes refuse the control characters that Ctrl+Z, Ctrl+V,
// Ctrl+A and the other shortcuts of a line edit's menu type, so their menu
// offers the same commands without naming those keys.
class MenuWithoutShortcuts : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu) return false;
        QMenu* menu = static_cast<QLineEdit*>(watched)->createStandardContextMenu();
        for (QAction* action : menu->actions())
            action->setText(action->text().section(QLatin1Char('\t'), 0, 0));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
};

}  // namespace

TQuorin::TQuorin(QWidget* parent) : QMainWindow(parent) {
    setUpWindow();
    QWidget* client = createClientArea();
    createControls(client);
    createMenu();
    createPicture(client);
    setUpKeyboard();
    connectHandlers();

    FormCreate(this);

    // The first control in tab order, entered as by the keyboard: its whole
    // text selected, so that typing replaces it.
    VolFactor->setFocus(Qt::TabFocusReason);
    VolFactor->selectAll();

    move(Scale()(fm::StartPlace));
    fitOuterSize();
    FollowWaylandWindowStates(this);
}

void TQuorin::setUpWindow() {
    setObjectName(QStringLiteral("Quorin"));
    setWindowTitle(tr(fm::Title));
    // Sizeable, with system menu, minimise and close, but no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
}

// The client area: everything below the menu bar, in the window's colour and
// font. A larger window only shows more of it.
QWidget* TQuorin::createClientArea() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, facts::FormBackground);
    client->setPalette(palette);
    client->setFont(WindowFont());
    setCentralWidget(client);
    return client;
}

void TQuorin::createControls(QWidget* client) {
    VolFactor = AddEditBox(client, "VolFactor", tr(fm::VolFactor.name), fm::VolFactor.place);
    VolFactor->setText(QString::fromUtf8(fm::VolFactor.text));
    Width = AddEditBox(client, "Width", tr(fm::Width.name), fm::Width.place);
    Width->setText(QString::fromUtf8(fm::Width.text));

    Material = new MaterialBox(client);
    Material->setObjectName(QStringLiteral("Material"));
    Material->setAccessibleName(tr(fm::Material.name));
    Material->setGeometry(Scale()(fm::Material.place));
    Material->setEditText(tr(fm::Material.text));
    // The focus goes to the box's text field, so that is what a screen reader
    // names when the user tabs there.
    Material->lineEdit()->setAccessibleName(tr(fm::Material.name));

    Calculate = AddButton(client, "Calculate", tr(fm::Calculate.caption), fm::Calculate.place);
    ClearForm = AddButton(client, "ClearForm", tr(fm::ClearForm.caption), fm::ClearForm.place);
    Result = AddEditBox(client, "Result", tr(fm::Result.name), fm::Result.place);
    Result->setText(tr(fm::Result.text));

    LabelVolume =
        AddLabel(client, "LabelVolume", tr(fm::LabelVolume.caption), fm::LabelVolume.place);
    LabelWidth = AddLabel(client, "LabelWidth", tr(fm::LabelWidth.caption), fm::LabelWidth.place);
    LabelMaterial =
        AddLabel(client, "LabelMaterial", tr(fm::LabelMaterial.caption), fm::LabelMaterial.place);

    MaterialInfo = new QPlainTextEdit(client);
    MaterialInfo->setObjectName(QStringLiteral("MaterialInfo"));
    MaterialInfo->setGeometry(Scale()(fm::MaterialInfo.place));
    MaterialInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    MaterialInfo->setFocusPolicy(Qt::NoFocus);
    MaterialInfo->setPlainText(TableText());
    MaterialInfo->hide();

    LabelFormula =
        AddLabel(client, "LabelFormula", tr(fm::LabelFormula.caption), fm::LabelFormula.place);
}

// The menu bar belongs to the window, whatever the desktop offers, so that the
// outer size holds it.
void TQuorin::createMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);
    MainMenu1->setAccessibleName(tr(fm::MainMenu1.name));
    Help1 = MainMenu1->addMenu(tr(fm::Help1.caption));
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->setAccessibleName(tr(fm::Help1.name));
    About1 = Help1->addAction(tr(fm::About1.caption));
    About1->setObjectName(QStringLiteral("About1"));
}

void TQuorin::createPicture(QWidget* client) {
    FormImage = new QLabel(client);
    FormImage->setObjectName(QStringLiteral("FormImage"));
    FormImage->setGeometry(Scale()(fm::FormImage.place));
    FormImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Natural size, not stretched; on a scaled layout the picture keeps its
    // share of the window.
    QPixmap picture = quorin::FormGemPixmap();
    if (Scale().factor() != 1 && !picture.isNull())
        picture = picture.scaled(FormImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    FormImage->setPixmap(picture);
    FormImage->setAccessibleName(tr(fm::FormImage.name));
}

void TQuorin::setUpKeyboard() {
    // Screen readers name a box by its label.
    LabelVolume->setBuddy(VolFactor);
    LabelWidth->setBuddy(Width);
    LabelMaterial->setBuddy(Material);

    setTabOrder(VolFactor, Width);
    setTabOrder(Width, Material);
    setTabOrder(Material, Calculate);
    setTabOrder(Calculate, ClearForm);
    setTabOrder(ClearForm, Result);
}

// The handlers: clicks and the change event through signals, the boxes' keys
// through this window's event filter.
void TQuorin::connectHandlers() {
    connect(Calculate, &QPushButton::clicked, this, Guarded([this] { CalculateClick(Calculate); }));
    connect(ClearForm, &QPushButton::clicked, this, Guarded([this] { ClearFormClick(ClearForm); }));
    connect(About1, &QAction::triggered, this, Guarded([this] { About1Click(About1); }));
    connect(Material, &QComboBox::editTextChanged, this,
            Guarded([this] { MaterialChange(Material); }));
    VolFactor->installEventFilter(this);
    Width->installEventFilter(this);
    Material->installEventFilter(this);  // an editable combo box gets the keys of its text field
    auto* selectionKeeper = new SelectionKeeper(this);
    for (QWidget* box : std::initializer_list<QWidget*>{VolFactor, Width, Material, Result})
        box->installEventFilter(selectionKeeper);
    auto* menuWithoutShortcuts = new MenuWithoutShortcuts(this);
    VolFactor->installEventFilter(menuWithoutShortcuts);
    Width->installEventFilter(menuWithoutShortcuts);
    // Text reaches the numeric boxes as typed characters, which the key rules
    // judge, or from their own clipboard commands; a drop would be neither.
    VolFactor->setAcceptDrops(false);
    Width->setAcceptDrops(false);
    auto* enterPresses = new EnterPressesButton(this);
    Calculate->installEventFilter(enterPresses);
    ClearForm->installEventFilter(enterPresses);
}

void TQuorin::setAboutBox(QDialog* aboutBox) {
    aboutBox_ = [aboutBox] { return aboutBox; };
}

void TQuorin::setAboutBox(std::function<QDialog*()> create) {
    aboutBox_ = [create = std::move(create), made = QPointer<QDialog>()]() mutable {
        if (!made && create) made = create();
        return made.data();
    };
}

void TQuorin::FormCreate(QObject* /*Sender*/) {
    quorin::SetDecimalSeparator('.');
    QStringList entries;
    for (QTextBlock line = MaterialInfo->document()->begin(); line.isValid(); line = line.next())
        entries << QString::fromStdString(quorin::MaterialDisplayText(line.text().toStdString()));
    Material->addEntries(entries);
}

void TQuorin::CalculateClick(QObject* /*Sender*/) {
    const QTextDocument* table = MaterialInfo->document();
    const quorin::CalculationOutcome outcome = quorin::CalculateFromBoxes(
        VolFactor->text().toStdString(), Width->text().toStdString(), Material->currentIndex(),
        Material->lineEdit()->text().toStdString(), static_cast<std::size_t>(table->blockCount()),
        [table](std::size_t line) {
            return table->findBlockByNumber(static_cast<int>(line)).text().toStdString();
        });
    switch (outcome.kind) {
        case quorin::CalculationOutcome::Kind::NothingToDo:
            break;
        case quorin::CalculationOutcome::Kind::InvalidGravity:
            ShowInvalidGravity();
            break;
        case quorin::CalculationOutcome::Kind::ResultText:
            Result->setText(QString::fromStdString(outcome.text));
            break;
    }
}

void TQuorin::ClearFormClick(QObject* /*Sender*/) {
    // Setting a text, unlike clear(), also empties the box's undo history, so
    // every box is as at start.
    VolFactor->setText(QString::fromUtf8(fm::VolFactor.text));
    Width->setText(QString::fromUtf8(fm::Width.text));
    Result->setText(tr(fm::Result.text));
    // The box shows no entry now, so none stays selected for the next
    // calculation.
    Material->clearForm(tr(fm::Material.text));
}

void TQuorin::About1Click(QObject* /*Sender*/) {
    if (QDialog* aboutBox = aboutBox_ ? aboutBox_() : nullptr) aboutBox->exec();
}

void TQuorin::VolFactorKeyPress(QObject* /*Sender*/, char& Key) {
    Key = NumericBoxKey(VolFactor, Key);
}

void TQuorin::WidthKeyPress(QObject* /*Sender*/, char& Key) {
    Key = NumericBoxKey(Width, Key);
}

// The key rules reject the control characters of Ctrl+C, Ctrl+V and Ctrl+X,
// so the clipboard commands happen here, once, on the key going down.
void TQuorin::MaterialKeyDown(QObject* /*Sender*/, int& Key, Qt::KeyboardModifiers Shift) {
    QLineEdit* edit = Material->lineEdit();
    switch (quorin::MaterialKeyDown(Key, Shift.testFlag(Qt::ControlModifier))) {
        case quorin::ClipboardCommand::Copy:
            edit->copy();
            break;
        case quorin::ClipboardCommand::Paste:
            edit->paste();
            break;
        case quorin::ClipboardCommand::Cut:
            edit->cut();
            break;
        case quorin::ClipboardCommand::None:
            break;
    }
}

// The typed character through the whole order of the key rules at once: the
// model judges it, completes or inserts it and runs the change handler on its
// copy of the box, and the box carries out what the model decided. Key stays
// as it was only for a character that the line edit is still to insert.
void TQuorin::MaterialKeyPress(QObject* /*Sender*/, char& Key) {
    const quorin::MaterialKeyEdit decided =
        quorin::DecideMaterialKey(Material->materialView(), quorin::MaterialEntries(), Key);
    if (!Material->carryOut(decided)) Key = '\0';
}

void TQuorin::MaterialChange(QObject* /*Sender*/) {
    quorin::MaterialBoxState state = Material->state();
    quorin::MaterialChange(state);
    Material->setNumericMode(state.numericMode);
}

// One key stroke in a box, in the order of the key rules: the key going down,
// the typed character through the box's key-press handler, then what the box
// does with an accepted character. Strokes that type nothing go on to Qt,
// which moves the caret, deletes, pastes with Shift+Insert and so on.
bool TQuorin::typeInBox(QObject* box, const QKeyEvent& event) {
    if (box == Material) {
        int key = event.key();
        MaterialKeyDown(Material, key, event.modifiers());
    }
    const std::optional<char> typed = TypedCharacter(event);
    if (!typed) return !CarriesUntypedText(event);
    char key = *typed;
    if (box == Material) {
        MaterialKeyPress(Material, key);
        return key != '\0';
    }
    auto* field = static_cast<QLineEdit*>(box);
    if (field == VolFactor)
        VolFactorKeyPress(VolFactor, key);
    else
        WidthKeyPress(Width, key);
    if (key == quorin::BackspaceKey) {
        // Ctrl+H types a backspace as well, which Qt's line edit does not
        // know as one; the box carries out the character, whatever the key.
        field->backspace();
        return false;
    }
    return key != '\0';
}

// Text that an input method commits (a dead key and a letter, a compose
// sequence) is typed text: each character goes through the box's key rules
// as a key stroke of its own. The text an input method shows while it
// composes is dropped: the line edit would remove the selection for it at
// once, an edit that no key rule has judged, and the boxes take nothing
// that needs composing.
void TQuorin::typeCommittedText(QObject* box, const QInputMethodEvent& event) {
    for (const QChar character : event.commitString()) {
        QKeyEvent stroke(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(box, &stroke);
    }
}

bool TQuorin::eventFilter(QObject* watched, QEvent* event) {
    if (watched != VolFactor && watched != Width && watched != Material)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            bool passOn = false;  // a key whose handler failed types nothing
            RunGuarded([&] { passOn = typeInBox(watched, *static_cast<QKeyEvent*>(event)); });
            return !passOn;
        }
        case QEvent::InputMethod:
            typeCommittedText(watched, *static_cast<QInputMethodEvent*>(event));
            return true;
        default:
            return false;
    }
}

bool TQuorin::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            fitOuterSize();
            break;
        case QEvent::WindowStateChange:
            // Some window managers (openbox) offer maximising whatever the
            // window asks for; the window takes its size back at once. Not on
            // Wayland: there the request would leave before the maximised
            // size is committed, and weston then neither answers it nor
            // accepts the limited size. The window follows the compositor
            // instead (wayland_window_states.h).
            if (!RunsOnWayland() && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            break;
        default:
            break;
    }
    return handled;
}

// The outer size and its limits count the frame that the window manager
// draws, which is known only once the window is mapped; without a window
// manager there is none and the client area is the outer size. The frame is
// read once: a maximised window's frame differs for a moment, and the limits
// must not follow it.
void TQuorin::fitOuterSize() {
    if (frameRead_) return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (!frame.isNull()) frameRead_ = true;
    const QSize least = Scale()(fm::OuterSize) - frame;
    if (minimumSize() == least) return;
    setMinimumSize(least);
    setMaximumSize(Scale()(fm::LargestOuterSize) - frame);
    resize(least);
}
