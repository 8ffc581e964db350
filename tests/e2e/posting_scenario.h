#pragma once
// Scenarios that confirm documents with "确定": goods items and storage places stand in for what
// their masters would have saved, and the lines and the header stand in for "加入" and "提交".

#include "tests/e2e/program_driver.h"

class PostingScenario : public ScenarioTest {
protected:
    // The administrator at the main window, goods G001 螺丝钉 and G002 螺母, the places 一号库 and
    // 二号库, and G001 holding `openingStock` in 一号库.
    void startWithGoodsAndPlaces(int openingStock) {
        ASSERT_TRUE(app->startAsAdministrator());
        app->writeBehindTheProgram(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T17,T15,T54) Values('G001','螺丝钉','个',15,2.5)"));
        app->writeBehindTheProgram(QStringLiteral("Insert Into Shang1Pin3(T5,T10,T17,T15,T54) Values('G002','螺母','个',3,1)"));
        for (const char* place : {"1', '一号库", "2', '二号库"}) {
            app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4(INDEX,T22) Values('%1')").arg(QString::fromUtf8(place)));
        }
        for (const char* index : {"1", "2"})
            app->writeBehindTheProgram(
                QStringLiteral("Create Table Huo4Wei4_%1 (T5 Char(50), T10 Char(50), T55 Double, T15 Double, T60 Double, T61 Double)")
                    .arg(QString::fromUtf8(index)));
        app->writeBehindTheProgram(QStringLiteral("Insert Into Huo4Wei4_1 (T5,T10,T55) Values('G001','螺丝钉',%1)").arg(openingStock));
    }

    // The number the property bar shows for the current document.
    QString currentNumber() const { return app->barMessage().section(QLatin1Char(' '), -1).trimmed(); }

    QString one(const QString& sql) {
        const QList<QStringList> rows = app->query(sql);
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().join(QLatin1Char('/'));
    }

    // Stands in for "加入" of each line and for "提交".
    void enterAndSubmit(const QString& key, const QStringList& lineInserts, const QList<std::pair<QString, QString>>& header) {
        for (const QString& values : lineInserts) app->writeBehindTheProgram(values.arg(key));
        app->pressLineGridButton(QStringLiteral("刷新"));
        app->submitBehindTheProgram(header);
    }
};
