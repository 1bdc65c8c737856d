// Default place texts and the date and time texts of the input fields.
#include "run/field_texts.h"

#include "runtime/conversions.h"

namespace zx {

std::string DefaultLongitudeText(const LocaleFormats& formats) {
    return "12" + formats.decimal_separator + "97";
}

std::string DefaultLatitudeText(const LocaleFormats& formats) {
    return "50" + formats.decimal_separator + "98";
}

std::string DefaultHeightText() {
    return "290";
}

void SetDateTimeTexts(FieldTexts& fields, const CalendarDate& date, const TimeOfDay& time) {
    fields.day = IntegerToText(date.day);
    fields.month = IntegerToText(date.month);
    fields.year = IntegerToText(date.year);
    fields.hour = IntegerToText(time.hour);
    fields.minute = IntegerToText(time.minute);
    fields.second = IntegerToText(time.second);
}

}  // namespace zx
