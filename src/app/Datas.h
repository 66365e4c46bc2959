#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace quorvel::app {

// The date of an "aaaa-mm-dd" text (four, two and two digits); an invalid QDate otherwise.
QDate le_data(QStringView texto);

// True when texto has 10 characters, its first "-" at the 5th, the next at the 8th and no
// other; the remaining characters are not examined.
bool testaFormatodata(const QString& texto);

// Checks a processing date typed as "aaaa-mm-dd": its form, the calendar, weekends (the
// user may accept them) and a window of 50 days around today. Tells the user why it is
// refused; false then, true when accepted.
bool validadata(const QString& texto);

// 1 when the year in the first four characters of data is before 2002 (amounts in
// escudos), else 0. Two-digit years 1-74 are 20xx, 75-98 19xx. 0 and a log line when
// those characters hold no number.
int valida_pte(const QString& data);

// Day of the week, Monday = 1 to Sunday = 7; 0 for an invalid date.
int dia_semana(const QDate& data);
// The same for an "aaaa-mm-dd" text; 0 and a log line when it is not a date.
int dia_semana(const QString& texto);

} // namespace quorvel::app
