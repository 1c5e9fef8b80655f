// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The class library's message dialog.
#include "msgdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include "buttons.h"
#include "forms.h"
#include "platform/win/msgbox.h"

namespace vcl {

namespace {

// Esc answers Cancel even without a cancel button.
class MessageForm : public TForm {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Only a bare Esc is taken here; with any modifier it goes to TForm like every other key.
    if (event->key() == Qt::Key_Escape && !event->modifiers()) {
      SetModalResult(mrCancel);
      return;
    }
    TForm::keyPressEvent(event);
  }
};

QString CaptionOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning: return QCoreApplication::translate("MessageDlg", "警告");
    case TMsgDlgType::mtError: return QCoreApplication::translate("MessageDlg", "エラー");
    case TMsgDlgType::mtInformation: return QCoreApplication::translate("MessageDlg", "情報");
    case TMsgDlgType::mtConfirmation: return QCoreApplication::translate("MessageDlg", "確認");
  }
  // Reached only by a value outside the enumeration, as the switch covers each type.
  return QString();
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning: return QMessageBox::Warning;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
  }
  return QMessageBox::Question;
}

}  // namespace

int MessageDlg(const QString& text, TMsgDlgType type, unsigned buttons, int helpContext) {
  // Taken before the form is shown and becomes the active window itself. The QPointer turns null
  // if that window is destroyed while the dialog is up.
  QPointer<QWidget> active = QApplication::activeWindow();
  MessageForm form;
  form.setObjectName(QStringLiteral("MessageDlg"));
  form.setWindowTitle(CaptionOf(type));
  form.SetHelpContext(helpContext);
  // Laid out at the design size in the form's font, then scaled as every
  // form is.
  QFont font(QStringLiteral("System"));
  font.setPixelSize(16);
  form.setFont(font);
  // ScaleFromDesign reads the size of this number as the font's design height, so it must match
  // the 16 pixels measured with below.
  form.setProperty("fontHeight", -16);
  const QFontMetrics fm(font);
  // Spacing follows the line height: were it 16, the margin would be 12, the gap 6, a button 28
  // high and at least 80 wide.
  const int unit = fm.height();
  const int margin = unit * 3 / 4;
  const int iconSize = 32;

  auto* icon = new QLabel(&form);
  icon->setObjectName(QStringLiteral("Image"));
  icon->setPixmap(win::MessageIcon(IconOf(type)));
  icon->setGeometry(margin, margin, iconSize, iconSize);
  icon->setAccessibleName(CaptionOf(type));

  auto* message = new QLabel(&form);
  message->setObjectName(QStringLiteral("Message"));
  // Markup in the text is shown as written, not interpreted.
  message->setTextFormat(Qt::PlainText);
  message->setText(text);
  message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  int textWidth = 0;
  const QStringList lines = text.split(QLatin1Char('\n'));
  // Lines are not wrapped, so the longest one sets the width. An empty text still splits into one
  // empty line and keeps one line of height.
  for (const QString& line : lines) textWidth = qMax(textWidth, fm.horizontalAdvance(line));
  const int textHeight = fm.height() * static_cast<int>(lines.size());
  const int blockHeight = qMax(iconSize, textHeight);
  const int textX = margin + iconSize + margin;
  message->setGeometry(textX, margin, textWidth + 2, blockHeight);

  struct Choice {
    unsigned bit;
    const char* caption;
    TBitBtnKind kind;
  };
  // The order here is the order on screen, from left to right, and the tab order.
  const Choice choices[] = {{mbOK, QT_TRANSLATE_NOOP("MessageDlg", "OK"), TBitBtnKind::bkOK},
                            {mbCancel, QT_TRANSLATE_NOOP("MessageDlg", "ｷｬﾝｾﾙ"), TBitBtnKind::bkCancel}};
  QList<TBitBtn*> row;
  for (const Choice& c : choices) {
    if (!(buttons & c.bit)) continue;
    auto* b = new TBitBtn(&form);
    b->setText(QCoreApplication::translate("MessageDlg", c.caption));
    b->SetKind(c.kind);
    b->setProperty("tabOrder", static_cast<int>(row.size()));
    row.append(b);
  }
  int buttonWidth = unit * 5;
  // All buttons share the widest one's width; 18 is the glyph's width.
  for (TBitBtn* b : row) buttonWidth = qMax(buttonWidth, fm.horizontalAdvance(b->text()) + 18 + 4 + 2 * margin);
  const int buttonHeight = unit + unit / 2 + 4;
  const int gap = margin / 2;
  const int rowWidth =
      row.isEmpty() ? 0 : static_cast<int>(row.size()) * buttonWidth + (static_cast<int>(row.size()) - 1) * gap;
  // The wider of the text and the button row decides; the row is then centred in it.
  const int width = qMax(textX + textWidth + 2 + margin, rowWidth + 2 * margin);
  const int rowY = margin + blockHeight + margin;
  int x = (width - rowWidth) / 2;
  for (TBitBtn* b : row) {
    b->setGeometry(x, rowY, buttonWidth, buttonHeight);
    x += buttonWidth + gap;
  }
  form.resize(width, rowY + buttonHeight + margin);
  // Scaling runs once per form and then fixes its size, so all children must exist and be placed
  // by now.
  form.ScaleFromDesign();
  // An icon keeps its 32 x 32 pixels at every resolution, as in Windows 95.
  icon->resize(iconSize, iconSize);
  // With no buttons at all nothing is focused here, and Esc still ends the dialog.
  if (!row.isEmpty()) form.SetActiveControl(form.DefaultButton() ? form.DefaultButton() : row.first());

  const int result = form.ShowModal();
  if (active) active->activateWindow();
  return result;
}

}  // namespace vcl
