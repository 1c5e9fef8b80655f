// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Every text of the sources has its translation: lupdate is run over the
// sources into a copy of each translation file, as the update_translations
// target runs it. English: every Japanese text translated (our own messages
// are written in English already). Japanese: every text, our own messages
// into Japanese; the dialog's texts stay as they are (its English captions
// too).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <string>
#include <vector>

#include "japanese.h"
#include "support/testutil.h"

namespace {

struct Message {
  QString context, source, translation, type, where;
};

std::vector<Message> ReadTs(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  std::vector<Message> messages;
  QXmlStreamReader xml(&file);
  QString context;
  Message m;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const auto name = xml.name();
    if (name == u"name") {
      context = xml.readElementText();
    } else if (name == u"message") {
      m = Message{context, {}, {}, {}, {}};
    } else if (name == u"location" && m.where.isEmpty()) {
      m.where = xml.attributes().value(QStringLiteral("filename")).toString() + u':' +
                xml.attributes().value(QStringLiteral("line")).toString();
    } else if (name == u"source") {
      m.source = xml.readElementText();
    } else if (name == u"translation") {
      m.type = xml.attributes().value(QStringLiteral("type")).toString();
      m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      messages.push_back(m);
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return messages;
}

// The dialog's own texts, which every language keeps as the dialog has them
// wherever they are Japanese or English already.
bool IsDialogText(const QString& context) { return context == u"TMultPageDlg" || context == u"MessageDlg"; }

// lupdate over sourceDir into a copy of tsFile, as into `language`; what is
// wrong with the result, one line per text.
std::vector<std::string> Untranslated(const QString& sourceDir, const QString& tsFile, const QString& language) {
  testutil::TempDir dir;
  const QString copy = QString::fromStdString(dir.file("check_" + language.toStdString() + ".ts"));
  if (QFile::exists(tsFile)) {
    EXPECT_TRUE(QFile::copy(tsFile, copy));
  }
  QProcess lupdate;
  lupdate.setProcessChannelMode(QProcess::MergedChannels);
  lupdate.start(QStringLiteral(TOVAKI_LUPDATE),
                {QStringLiteral("-locations"), QStringLiteral("absolute"), QStringLiteral("-no-obsolete"),
                 QStringLiteral("-source-language"), QStringLiteral("ja"), QStringLiteral("-target-language"), language,
                 QStringLiteral("-tr-function-alias"), QStringLiteral("translate+=Translate,translate+=TranslatedText"),
                 QStringLiteral("-extensions"), QStringLiteral("cpp,h,ui"), sourceDir, QStringLiteral("-ts"), copy});
  EXPECT_TRUE(lupdate.waitForFinished(120000));
  EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
  std::vector<std::string> faults;
  const bool japanese = language == u"ja";
  for (const Message& m : ReadTs(copy)) {
    const QString place = m.where + QStringLiteral(": ") + m.context + QStringLiteral(" \"") + m.source + u'"';
    const bool untranslated = m.translation.isEmpty() || !m.type.isEmpty();
    if (japanese) {
      if (untranslated)
        faults.push_back((place + QStringLiteral(" has no Japanese translation")).toStdString());
      else if (!IsDialogText(m.context) && !i18ntest::HasJapanese(m.translation))
        faults.push_back((place + QStringLiteral(" is left in English, not Japanese")).toStdString());
      else if (IsDialogText(m.context) && m.translation != m.source)
        faults.push_back((place + QStringLiteral(" is the dialog's own text, changed")).toStdString());
      continue;
    }
    if (i18ntest::HasJapanese(m.source) && untranslated)
      faults.push_back((place + QStringLiteral(" has no English translation")).toStdString());
    if (i18ntest::HasJapanese(m.translation))
      faults.push_back((place + QStringLiteral(" is translated into Japanese, not English")).toStdString());
  }
  return faults;
}

QString Joined(const std::vector<std::string>& lines) {
  QString all;
  for (const std::string& line : lines) all += QString::fromStdString(line) + u'\n';
  return all;
}

TEST(Translations, EveryTextOfTheSourcesHasItsEnglishAndJapaneseTranslation) {
  const QString source = QString::fromStdString(testutil::SourceDir());
  for (const QString& language : {QStringLiteral("en"), QStringLiteral("ja")}) {
    const std::vector<std::string> faults = Untranslated(
        source + QStringLiteral("/src"), source + QStringLiteral("/translations/tovaki_%1.ts").arg(language), language);
    EXPECT_TRUE(faults.empty()) << "run the update_translations target and translate (linguist translations/tovaki_"
                                << language.toStdString() << ".ts):\n"
                                << Joined(faults).toStdString();
  }
}

// The check itself: a new Japanese text is caught, a new English one and
// one that was translated are not, and a translation left Japanese is.
TEST(Translations, TheCheckFindsANewJapaneseTextAndNothingElse) {
  testutil::TempDir dir;
  testutil::WriteBytes(dir.file("texts.cpp"),
                       "#include <QCoreApplication>\n"
                       "void f() {\n"
                       "  QCoreApplication::translate(\"C\", \"\xe6\x96\xb0\xe3\x81\x97\xe3\x81\x84\");\n"  // 新しい
                       "  QCoreApplication::translate(\"C\", \"Written in English\");\n"
                       "  QCoreApplication::translate(\"C\", \"\xe4\xbf\x9d\xe5\xad\x98\");\n"  // 保存
                       "  QCoreApplication::translate(\"C\", \"\xe7\xa2\xba\xe8\xaa\x8d\");\n"  // 確認
                       "}\n");
  testutil::WriteBytes(dir.file("tovaki_en.ts"),
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                       "<TS version=\"2.1\" language=\"en\" sourcelanguage=\"ja\">\n<context>\n<name>C</name>\n"
                       "<message><source>\xe4\xbf\x9d\xe5\xad\x98</source><translation>Save</translation></message>\n"
                       "<message><source>\xe7\xa2\xba\xe8\xaa\x8d</source>"
                       "<translation>\xe7\xa2\xba\xe8\xaa\x8d</translation></message>\n"
                       "</context>\n</TS>\n");
  const std::vector<std::string> faults = Untranslated(
      QString::fromStdString(dir.path()), QString::fromStdString(dir.file("tovaki_en.ts")), QStringLiteral("en"));
  ASSERT_EQ(faults.size(), 2u) << Joined(faults).toStdString();
  EXPECT_NE(faults[0].find("texts.cpp:3: C \"\xe6\x96\xb0\xe3\x81\x97\xe3\x81\x84\" has no English"), std::string::npos)
      << faults[0];
  EXPECT_NE(faults[1].find("is translated into Japanese"), std::string::npos) << faults[1];
}

// Into Japanese: a new text of ours is caught, one left in English is, a
// dialog's text changed is; a dialog's English caption kept is not, nor a
// message through our own Translate.
TEST(Translations, TheJapaneseCheckFindsWhatIsLeftInEnglish) {
  testutil::TempDir dir;
  testutil::WriteBytes(dir.file("texts.cpp"),
                       "#include <QCoreApplication>\n"
                       "void f() {\n"
                       "  QCoreApplication::translate(\"Ours\", \"A new message\");\n"
                       "  QCoreApplication::translate(\"Ours\", \"Left in English\");\n"
                       "  win::Translate(\"Ours\", \"Translated\");\n"
                       "  QCoreApplication::translate(\"TMultPageDlg\", \"Save\");\n"
                       "  QCoreApplication::translate(\"TMultPageDlg\", \"Reboot\");\n"
                       "}\n");
  testutil::WriteBytes(
      dir.file("tovaki_ja.ts"),
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
      "<TS version=\"2.1\" language=\"ja\" sourcelanguage=\"ja\">\n"
      "<context>\n<name>Ours</name>\n"
      "<message><source>Left in English</source><translation>Left in English</translation></message>\n"
      "<message><source>Translated</source><translation>\xe7\xbf\xbb\xe8\xa8\xb3</translation></message>\n"
      "</context>\n<context>\n<name>TMultPageDlg</name>\n"
      "<message><source>Save</source><translation>Save</translation></message>\n"
      "<message><source>Reboot</source><translation>\xe5\x86\x8d\xe8\xb5\xb7\xe5\x8b\x95</translation></message>\n"
      "</context>\n</TS>\n");
  const std::vector<std::string> faults = Untranslated(
      QString::fromStdString(dir.path()), QString::fromStdString(dir.file("tovaki_ja.ts")), QStringLiteral("ja"));
  ASSERT_EQ(faults.size(), 3u) << Joined(faults).toStdString();
  EXPECT_NE(faults[0].find("texts.cpp:3: Ours \"A new message\" has no Japanese"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("\"Left in English\" is left in English"), std::string::npos) << faults[1];
  EXPECT_NE(faults[2].find("\"Reboot\" is the dialog's own text, changed"), std::string::npos) << faults[2];
}

}  // namespace
