// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Every Japanese text of the sources has an English translation: lupdate
// is run over the sources into a copy of the English translation file, as
// the update_translations target runs it, and every text it finds must be
// translated. Texts written in English (our own messages) need none: the
// text as written is already English.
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
      m.where = xml.attributes().value(QStringLiteral("filename")).toString() + u':' + xml.attributes().value(QStringLiteral("line")).toString();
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

// lupdate over sourceDir into a copy of tsFile; what is wrong with the
// result, one line per text.
std::vector<std::string> Untranslated(const QString& sourceDir, const QString& tsFile) {
  testutil::TempDir dir;
  const QString copy = QString::fromStdString(dir.file("check_en.ts"));
  if (QFile::exists(tsFile)) {
    EXPECT_TRUE(QFile::copy(tsFile, copy));
  }
  QProcess lupdate;
  lupdate.setProcessChannelMode(QProcess::MergedChannels);
  lupdate.start(QStringLiteral(TOVAKI_LUPDATE),
                {QStringLiteral("-locations"), QStringLiteral("absolute"), QStringLiteral("-no-obsolete"),
                 QStringLiteral("-source-language"), QStringLiteral("ja"), QStringLiteral("-target-language"),
                 QStringLiteral("en"), QStringLiteral("-extensions"), QStringLiteral("cpp,h,ui"), sourceDir,
                 QStringLiteral("-ts"), copy});
  EXPECT_TRUE(lupdate.waitForFinished(120000));
  EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
  std::vector<std::string> faults;
  for (const Message& m : ReadTs(copy)) {
    const QString place = m.where + QStringLiteral(": ") + m.context + QStringLiteral(" \"") + m.source + u'"';
    if (i18ntest::HasJapanese(m.source) && (m.translation.isEmpty() || !m.type.isEmpty()))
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

TEST(Translations, EveryJapaneseTextOfTheSourcesHasItsEnglishTranslation) {
  const QString source = QString::fromStdString(testutil::SourceDir());
  const std::vector<std::string> faults =
      Untranslated(source + QStringLiteral("/src"), source + QStringLiteral("/translations/tovaki_en.ts"));
  EXPECT_TRUE(faults.empty()) << "run the update_translations target and translate:\n"
                              << Joined(faults).toStdString();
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
  const std::vector<std::string> faults =
      Untranslated(QString::fromStdString(dir.path()), QString::fromStdString(dir.file("tovaki_en.ts")));
  ASSERT_EQ(faults.size(), 2u) << Joined(faults).toStdString();
  EXPECT_NE(faults[0].find("texts.cpp:3: C \"\xe6\x96\xb0\xe3\x81\x97\xe3\x81\x84\" has no English"), std::string::npos)
      << faults[0];
  EXPECT_NE(faults[1].find("is translated into Japanese"), std::string::npos) << faults[1];
}

}  // namespace
