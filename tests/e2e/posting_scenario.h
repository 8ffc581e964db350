#pragma once
// Scenarios that confirm documents with "确定": goods items and storage places stand in for what
// their masters would have saved; the documents themselves are entered as a user enters them,
// each line typed into the property bar and added with "加入", then "提交" and the header rows.

#include "tests/e2e/program_driver.h"

#include <utility>

class PostingScenario : public ScenarioTest {
protected:
    // The administrator at the main window, goods G001 螺丝钉 and G002 螺母, the places 一号库 and
    // 二号库, G001 holding `openingStock` in 一号库, the trader K01 and the department 业务部.
    void startWithGoodsAndPlaces(int openingStock) {
        ASSERT_TRUE(app->startAsAdministrator());
        // (Stock limits wide enough that no posting here warns of them.)
        app->writeBehindTheProgram(
            QStringLiteral("Insert Into Shang1Pin3(T5,T10,T17,T97,T15,T54,T23,T42) Values('G001','螺丝钉','个','个、',15,2.5,1000,-1000)"));
        app->writeBehindTheProgram(
            QStringLiteral("Insert Into Shang1Pin3(T5,T10,T17,T97,T15,T54,T23,T42) Values('G002','螺母','个','个、',3,1,1000,-1000)"));
        for (const char* place : {"1', '一号库", "2', '二号库"}) {
            app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4(INDEX,T22) Values('%1')").arg(QString::fromUtf8(place)));
        }
        for (const char* index : {"1", "2"})
            app->writeBehindTheProgram(
                QStringLiteral("Create Table Huo4Wei4_%1 (T5 Char(50), T10 Char(50), T55 Double, T15 Double, T60 Double, T61 Double)")
                    .arg(QString::fromUtf8(index)));
        app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G001','螺丝钉',%1)").arg(openingStock));
        // The trader K01, as the trader master saves it, and the department the documents are
        // made out for, as the staff manager saves it.
        app->writeBehindTheProgram(QStringLiteral("Insert Into Ke4Shang1 (T24,T31) Values('K01','宏达公司')"));
        app->writeBehindTheProgram(QStringLiteral("Insert Into Bu4Men2 (NoS,T21,Index) Values(1,'业务部','ID1')"));
        app->writeBehindTheProgram(QStringLiteral("Create Table Bu4Men2_ID1 (NoS Long, T20 Char(50), T37 Char(50))"));
    }

    // The department the documents are made out for.
    QString department = QStringLiteral("业务部");

    // The number the property bar shows for the current document.
    QString currentNumber() const { return app->barMessage().section(QLatin1Char(' '), -1).trimmed(); }

    QString one(const QString& sql) {
        const QList<QStringList> rows = app->query(sql);
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().join(QLatin1Char('/'));
    }

    // Rows of the property bar by caption and the text typed into each, in the order typed.
    using Typed = QList<std::pair<QString, QString>>;

    // Each line typed into the bar and added with "加入"; every Add must give the line grid one
    // more line (a refusal fails the scenario with the bar's message).
    void addLines(const QList<Typed>& lines) {
        qsizetype count = app->lineGridRows().size();
        for (const Typed& line : lines) {
            for (const auto& [caption, text] : line) app->typeIntoBar(caption, text);
            app->pressBarButton(QStringLiteral("加入"));
            ASSERT_EQ(app->lineGridRows().size(), ++count) << "加入 refused: " << app->barMessage().toStdString();
        }
    }
    // "提交", which must show the header under the document's number, and the header rows typed:
    // the department where the header asks for one, then `header`.
    void submit(const Typed& header) {
        const QString number = currentNumber();
        app->pressBarButton(QStringLiteral("提交"));
        ASSERT_EQ(app->barMessage(), QStringLiteral("当前单据号: ") + number);
        if (app->barCaptions().contains(QStringLiteral("部门名称")))
            app->typeIntoBar(QStringLiteral("部门名称"), department);
        for (const auto& [caption, text] : header) app->typeIntoBar(caption, text);
    }
    // "确定", which must post the document without a word and open the next one.
    void confirm(const QString& shot) {
        const QString number = currentNumber();
        app->pressBarButton(QStringLiteral("确定"));
        app->screenshot(shot);
        EXPECT_TRUE(app->messages().isEmpty()) << app->lastMessage().toStdString();
        EXPECT_TRUE(app->barMessage().startsWith(QStringLiteral("当前单据号: "))) << app->barMessage().toStdString();
        EXPECT_NE(currentNumber(), number);
    }
    void enterAndSubmit(const QList<Typed>& lines, const Typed& header) {
        addLines(lines);
        if (!testing::Test::HasFatalFailure()) submit(header);
    }
};
