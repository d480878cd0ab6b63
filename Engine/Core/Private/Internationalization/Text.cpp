// The shared empty text, never destroyed so that it outlives every static that holds a copy.
#include "Internationalization/Text.h"

const FText& FText::GetEmpty()
{
    static const FText* const Empty = new FText();
    return *Empty;
}
