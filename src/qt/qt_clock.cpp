#include "qt/qt_clock.h"

#include <QDateTime>
#include <QLocale>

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
    return QLocale::system()
        .toString(QTime(when.hour, when.minute, when.second), QLocale::LongFormat)
        .toStdString();
}

}  // namespace tarvik::qt
