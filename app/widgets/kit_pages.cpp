/*
 * Hands out one shared KitPages, created at the first call.
 */
#include "widgets/kit_pages.h"

KitPages& kitPages() {
    static KitPages pages;
    return pages;
}
