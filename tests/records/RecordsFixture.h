#pragma once
#include "screens/AlertBox.h"
#include "screens/ControlsPanel.h"
#include "screens/ScreenFixture.h"
#include "screens/SimpleButtonExtended.h"
#include "platform/DataGrid.h"
#include "records/RecordsScreen.h"
#include "shell/QuizApp.h"
#include <QSqlQuery>
#include <QTableView>

// The real application on a 320 x 480 window over its real database file,
// emptied of words and results before each test, with helpers to store
// words and results and to press what a parent presses.
struct RecordsFixture : ScreenFixture
{
    void SetUp()
    {
        ScreenFixture::SetUp();
        Exec("DELETE FROM Questions");
        Exec("DELETE FROM QuizResults");
    }

    bool Exec(const QString& sql) const
    {
        QSqlQuery query(app->GetDB());
        return query.exec(sql);
    }

    void AddWord(const QString& word, const QString& topic, int right, int wrong) const
    {
        QSqlQuery query(app->GetDB());
        query.prepare("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                      "VALUES ('2026-01-01T00:00:00.000', :q, :q2, 'custom', :topic, :r, :w)");
        query.bindValue(":q", word);
        query.bindValue(":q2", word);
        query.bindValue(":topic", topic);
        query.bindValue(":r", right);
        query.bindValue(":w", wrong);
        QVERIFY2(query.exec(), qPrintable(word));
    }

    int CountRows(const QString& sql) const
    {
        QSqlQuery query(app->GetDB());
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }

    RecordsScreen* Screen() const { return qobject_cast<RecordsScreen*>(app->CurrentScreen()); }
    DataGrid* Grid() const { return Screen() ? Screen()->Grid() : nullptr; }

    // The grid as shown, one string per row: the cells' values joined by '|'.
    QStringList Rows() const
    {
        QStringList rows;
        DataGrid* grid = Grid();
        for (int r = 0; grid && r < grid->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->ColumnCount(); ++c)
                cells << grid->Value(r, c).toString();
            rows << cells.join('|');
        }
        return rows;
    }

    // A finger on a column header of the grid, through the real view.
    void TapHeader(int column)
    {
        DataGrid* grid = Grid();
        QVERIFY(grid);
        Tap(grid, grid->HeaderRect(column).center());
        QCoreApplication::processEvents();
    }

    // Presses the panel's control, lets the question drop in and returns it.
    AlertBox* AskWith(const QString& control)
    {
        SimpleButtonExtended* button = Screen() ? Screen()->Panel()->Control(control) : nullptr;
        if (!button)
            return nullptr;
        Tap(button);
        Settle();
        return OpenBox();
    }

    AlertBox* OpenBox() const
    {
        for (QGraphicsItem* item : app->DialogsLayer()->childItems())
            if (auto* box = qobject_cast<AlertBox*>(item->toGraphicsObject()))
                if (!box->IsAnswered())
                    return box;
        return nullptr;
    }

    void Answer(AlertBox* box, const QString& button)
    {
        Tap(box->Button(button));
        Settle();
        QCoreApplication::processEvents();
    }
};
