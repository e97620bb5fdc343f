#pragma once

// How a search dialog presents itself: the list only, or the list with the
// search bar (column, operator, value and the case choice).
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
