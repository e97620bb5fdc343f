#pragma once

// The plug-in formats with the process locale; tests pin Brazilian
// Portuguese (decimal ",", thousands ".") so results do not depend on the
// machine.
void useBrazilianLocale();
