#include "Internationalization/Text.h"

const FText& FText::GetEmpty()
{
    static const FText* const Empty = new FText();
    return *Empty;
}
