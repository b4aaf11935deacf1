#include "karven/buffers/milowtoup.h"

void milowtoup(char *text, int length) {
    int end = length;
    while (end > 0 && text[end - 1] == ' ')
        --end;
    for (int i = 0; i < end; ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - ('a' - 'A'));
}
