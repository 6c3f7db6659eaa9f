#pragma once
class QSqlQuery;

// Runs a prepared statement; a failure is traced with what was being done
// ("Reading the chart's days failed: ...") and answered false.
bool ExecOrTrace(QSqlQuery& query, const char* what);
