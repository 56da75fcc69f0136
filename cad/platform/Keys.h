#pragma once
// Virtual key codes, as the control's key handler receives them. Letter and digit keys are
// their upper-case ASCII codes ('A', 'Z').

#include <cstdint>

constexpr uint16_t vkBack = 0x08;
constexpr uint16_t vkEscape = 0x1B;
constexpr uint16_t vkLeft = 0x25;
constexpr uint16_t vkUp = 0x26;
constexpr uint16_t vkRight = 0x27;
constexpr uint16_t vkDown = 0x28;
constexpr uint16_t vkDelete = 0x2E;
constexpr uint16_t vkF2 = 0x71;
