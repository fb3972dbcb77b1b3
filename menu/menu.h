#pragma once

class Menu {
public:
};

extern Menu gMenu;
