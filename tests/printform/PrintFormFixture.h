#pragma once
#include "DialogAnswers.h"

#include <QApplication>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Database;
class Query;
}
class TestDatabase;
namespace rpt {
class DBPipeline;
class Report;
}

// The private database with "Data_Base" attached to it and the sample
// table `pf_amostra` (one column per type the exports tell apart).
class DbFixture
{
public:
    DbFixture();
    ~DbFixture();
    TestDatabase &db() { return *m_db; }

    // A query on "Data_Base", opened.
    std::unique_ptr<db::Query> openQuery(const QString &sql);

private:
    std::unique_ptr<TestDatabase> m_db;
    db::Database *m_database = nullptr;
};

// A report of `rows` numbered lines over a query of the database: a page
// header with a title, one detail line per row, the page number below.
// About 40 lines fit on a page. `runs` counts the report's runs.
struct SampleReport
{
    explicit SampleReport(int rows);
    ~SampleReport();
    std::unique_ptr<db::Query> query;
    std::unique_ptr<rpt::DBPipeline> pipeline;
    std::unique_ptr<rpt::Report> report;
    int runs = 0;
    static QString sql(int rows);
};

// The workbook read back with openpyxl: {"sheets": [names], "cells": {sheet:
// [[row, col, type, value, number_format], ...]}, "widths": {sheet: {letter:
// width}}}. Types: "int", "float", "str", "datetime" (value then the serial
// day number).
QJsonObject readWorkbook(const QString &path);

// The width a column of `chars` characters has in the file (how the writer
// stores it).
double storedColumnWidth(double chars);

// Output of a poppler tool (pdfinfo, pdftotext) run on a file.
QString poppler(const QString &tool, const QStringList &args);

// Runs `action` once a modal window of type T is up (the caller then enters
// the modal loop). The window must be closed by the action.
template <class T>
void whenModal(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(w);
    });
    timer->start();
}
