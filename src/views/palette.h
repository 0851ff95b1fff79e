#pragma once

#include <cstdint>
#include <string_view>

/// A palette maps a view's colour index (1-based) to an index of its
/// owner's palette; the application's palette holds the attributes. An
/// empty palette passes indexes through unchanged.
using TPalette = std::string_view;

/// Attribute shown for an index a palette does not hold.
inline constexpr std::uint8_t ErrorAttr = 0xCF;

/// The application palette: the standard colour attributes.
inline constexpr TPalette AppColorPalette =
    "\x71"                      // desktop
    "\x70\x78\x74\x20\x28\x24"  // menus and status line
    "\x70\x7F\x7A\x71\x71"      // gray dialog: frame passive, active, icons; scroll bar
    "\x30\x2F\x3E\x31";         // gray dialog: list normal, focused, selected, divider

/// A gray dialog window: its indexes 1 to 9 lead to the dialog entries above.
inline constexpr TPalette GrayDialogPalette = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10";

/// Menus and the status line: normal, disabled, shortcut, selected,
/// selected disabled, selected shortcut.
inline constexpr TPalette MenuPalette = "\x02\x03\x04\x05\x06\x07";
