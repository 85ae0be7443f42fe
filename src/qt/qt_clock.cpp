#include "qt/qt_clock.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace tarvik::qt {

LocalDateTime QtClock::now() const {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

std::string QtClock::date_text(const LocalDateTime& when) const {
    return QLocale::system()
        .toString(QDate(when.year, when.month, when.day), QLocale::ShortFormat)
        .toStdString();
}

std::string QtClock::time_text(const LocalDateTime& when) const {
    // The long time format without its time zone, as the clock of the connection bar shows it.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return QLocale::system()
        .toString(QTime(when.hour, when.minute, when.second), format.trimmed())
        .toStdString();
}

}  // namespace tarvik::qt
