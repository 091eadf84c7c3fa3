// The To Do window's text boxes.
#include "todo/todo_input_box.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "todo/todo_editing.h"

namespace td {

namespace {

constexpr QChar kOpeningQuote(0x201C);
constexpr QChar kClosingQuote(0x201D);

} // namespace

QString curlQuotes(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] != QLatin1Char('"'))
            continue;
        const QChar previous = i > 0 ? out[i - 1] : QChar(' ');
        const char latin = previous.unicode() < 0x80 ? char(previous.unicode()) : 'x';
        out[i] = quoteOpensAfter(latin, i == 0) ? kOpeningQuote : kClosingQuote;
    }
    return out;
}

ToDoInputBox::ToDoInputBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &ToDoInputBox::keepTextSafe);
}

void ToDoInputBox::setText(const QString& text) {
    if (toPlainText() == text)
        return;
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

void ToDoInputBox::keepTextSafe() {
    if (fixing_)
        return;
    const QString text = toPlainText();
    const bool hasQuote = text.contains(QLatin1Char('"'));
    const bool tooLong = text.size() > qsizetype(kToDoTextMax);
    if (!hasQuote && !tooLong)
        return;
    fixing_ = true;
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    QString safe = tooLong ? text.left(qsizetype(kToDoTextMax)) : text;
    if (hasQuote)
        safe = curlQuotes(safe);
    // Each quote is a one-character change: the cursor stays where it was. The
    // edit is one step of the box's undo, so Undo brings back no straight quote.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(safe);
    cursor.endEditBlock();
    cursor.setPosition(std::min<int>(position, int(safe.size())));
    setTextCursor(cursor);
    fixing_ = false;
    // Whoever listens to textChanged after this box hears of the safe text.
    if (tooLong)
        emit refused();
}

bool ToDoInputBox::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText();
}

void ToDoInputBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText())
        return;
    // A paste never makes the box hold more than the longest item: what would
    // go beyond is left out before it is laid out at all.
    const qsizetype room =
        qsizetype(kToDoTextMax) - (toPlainText().size() - textCursor().selectedText().size());
    QString text = source->text();
    if (text.size() > room) {
        text.truncate(std::max<qsizetype>(room, 0));
        emit refused();
    }
    insertPlainText(text);
}

void ToDoInputBox::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    emit pressed();
}

void ToDoInputBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && toPlainText().size() >= qsizetype(kToDoTextMax)) {
        emit refused();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    if (enter)
        emit enterPressed();
}

} // namespace td
