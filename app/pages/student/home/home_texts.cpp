/*
 * Hands each key to Translation::translate and returns the result.
 */
#include "pages/student/home/home_texts.h"

#include "utils/translation.h"

QString homeText(const QString& key) {
    return Translation::translate(key);
}
