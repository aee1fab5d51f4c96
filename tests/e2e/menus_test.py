# SPDX-License-Identifier: GPL-3.0-or-later
"""Every menu command, chosen by mouse and by access keys, and what it does on the screen (or,
for the transparency option, in the saved file)."""

import unittest

from PIL import Image, ImageChops

import harness
from harness import BIG, TOOL_ITEMS, WHITE


def folded(picture):
    """32 x 32 to 16 x 16 as the program shrinks: each 2 x 2 block ANDed into one pixel."""
    result = Image.new("RGB", (16, 16))
    for y in range(16):
        for x in range(16):
            block = [picture.getpixel((2 * x + dx, 2 * y + dy)) for dy in (0, 1) for dx in (0, 1)]
            result.putpixel((x, y), tuple(a & b & c & d for a, b, c, d in zip(*block)))
    return result


def grown(picture):
    """16 x 16 to 32 x 32: every pixel a 2 x 2 block."""
    return picture.resize((32, 32), Image.NEAREST)


def by_both_routes(cls):
    """Makes of every check_<name>(route) the tests <name>_by_mouse and <name>_by_keys."""
    for name in [name for name in vars(cls) if name.startswith("check_")]:
        for route in harness.Menus.ROUTES:
            def test(self, check=getattr(cls, name), route=route):
                check(self, route)
            setattr(cls, f"test_{name[len('check_'):]}_by_{route}", test)
    return cls


@by_both_routes
class MenusTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program

    def choose(self, route, *path):
        self.editor.menus.choose(route, *path)

    def expect(self, picture, step):
        return self.editor.assert_views(self, picture, f"menus_{self._testMethodName}_{step}.png")

    def convert(self, route, size):
        self.choose(route, "Рисунок", "Преобразовать к", f"{size}x{size} пикселей")

    def check_picture_commands_invert_convert_and_clear_and_each_leaves_the_picture_unsaved(
            self, route):
        inverted = ImageChops.invert(harness.start_picture())
        self.choose(route, "Рисунок", "Инвертировать")
        self.expect(inverted, f"{route}_inverted")

        self.convert(route, 32)
        harness.dismiss_notice(self.program, self.editor.window)  # it has that size
        self.expect(inverted, f"{route}_still_32")
        self.convert(route, 16)
        self.editor.icon_size, self.editor.zoom = 16, 16
        small = folded(inverted)
        self.expect(small, f"{route}_16")
        self.convert(route, 16)
        harness.dismiss_notice(self.program, self.editor.window)
        self.convert(route, 32)
        self.editor.icon_size, self.editor.zoom = 32, 8
        self.expect(grown(small), f"{route}_32_again")

        self.choose(route, "Рисунок", "Очистить")
        self.expect(harness.blank_picture(), f"{route}_cleared")
        self.editor.window.request_close()
        harness.answer_question(self.program, "Нет")
        self.assertEqual(self.program.exit_code(), 0)

    def check_new_clears_the_square_of_the_old_size_and_takes_the_new_one(self, route):
        self.convert("keys", 16)
        self.editor.icon_size, self.editor.zoom = 16, 16
        self.editor.new_icon(32, route, answer="Нет")
        # The three hidden quarters still hold the start picture.
        expected = harness.start_picture()
        expected.paste(WHITE, (0, 0, 16, 16))
        self.expect(expected, f"{route}_32")
        # No leaves the picture marked, so the next New asks again.
        self.editor.new_icon(16, route, answer="Нет")
        self.expect(harness.blank_picture(16), f"{route}_16")
        self.assertEqual(self.editor.title(), "Тессора")

    def check_file_commands_open_their_dialogs_and_exit_ends_the_program(self, route):
        for item, dialog in [("Открыть", harness.OPEN_TITLE), ("Сохранить",
                             harness.SAVE_TITLE), ("Сохранить как...", harness.SAVE_TITLE)]:
            self.choose(route, "Файл", item)
            harness.answer_file_dialog(self.program, dialog, "")
        for key, dialog in [("F3", harness.OPEN_TITLE), ("F2", harness.SAVE_TITLE)]:
            self.editor.key(key)
            harness.answer_file_dialog(self.program, dialog, "")
        self.expect(harness.start_picture(), f"{route}_unchanged")
        self.choose(route, "Файл", "Выход")
        self.assertEqual(self.program.exit_code(), 0, "Выход did not end the program")

    def check_tool_items_put_their_button_down_and_lift_the_others(self, route):
        up = {tool: self.editor.tool_button(self.editor.screenshot(), tool)
              for tool in harness.TOOL_BUTTONS if tool != "Pencil"}
        self.editor.choose_tool("Line")
        up["Pencil"] = self.editor.tool_button(self.editor.window.settled_screenshot(), "Pencil")
        for item, tool in TOOL_ITEMS.items():
            self.choose(route, "Инструменты", item)
            self.editor.park_pointer()
            harness.wait_until(lambda: self.editor.tool_button(
                self.editor.screenshot(), tool).tobytes() != up[tool].tobytes(), 3.0)
            shot = self.editor.screenshot()
            down = {name for name, look in up.items()
                    if self.editor.tool_button(shot, name).tobytes() != look.tobytes()}
            if down != {tool}:
                shot.save(harness.artifact_path(f"menus_tool_{route}_{tool}.png"))
            self.assertEqual(down, {tool}, f"buttons not looking up after «{item}»")

    def check_transparency_item_decides_whether_the_right_colour_is_saved_transparent(self, route):
        drawn = harness.paint(harness.start_picture(), [(31, 31)], harness.BLACK)
        white = {(x, y) for y in range(32) for x in range(32) if drawn.getpixel((x, y)) == WHITE}
        self.assertTrue(white, "no white in the picture to be transparent")
        self.editor.click_view(BIG, 31, 31)  # a drawing to save
        self.choose(route, "Рисунок", "Использовать прозрачность")
        opaque_file = self.program.home / f"opaque_{route}.ico"
        self.editor.key("F2")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, opaque_file)
        self.choose(route, "Рисунок", "Использовать прозрачность")
        clear_file = self.program.home / f"transparent_{route}.ico"
        self.choose(route, "Файл", "Сохранить как...")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, clear_file)

        for path, transparent in [(opaque_file, set()), (clear_file, white)]:
            size, icon = harness.saved_icon(path)
            self.assertEqual((size, icon.size), (3262, (32, 32)), path.name)
            wrong = [(x, y) for y in range(32) for x in range(32)
                     if icon.getpixel((x, y)) != ((0, 0, 0, 0) if (x, y) in transparent
                                                  else drawn.getpixel((x, y)) + (255,))]
            self.assertEqual(wrong[:5], [], f"{path.name}: {len(wrong)} pixels differ")

    def check_help_items_show_the_help_and_the_about_box(self, route):
        # The help window opens over the menu bar, so it comes second.
        self.choose(route, "Помощь", "О программе")
        self.program.wait_window(harness.ABOUT_TITLE)
        self.choose(route, "Помощь", "Справка")
        self.program.wait_window(harness.HELP_TITLE)


if __name__ == "__main__":
    unittest.main()
