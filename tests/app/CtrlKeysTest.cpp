// SPDX-License-Identifier: GPL-3.0-or-later
// Every Ctrl shortcut of the main window by its key, whatever letter the
// layout puts on that key.
#include <QApplication>
#include <QKeyEvent>
#include <map>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "platform/Menu.h"

namespace {

// The letter keys of a standard keyboard: their X key codes and what the
// Russian and the Greek layouts type on them.
struct LetterKey {
    quint32 xKeyCode;
    char16_t russian;
    char16_t greek;  // 0: none
};

const std::map<char, LetterKey>& LetterKeys() {
    static const std::map<char, LetterKey> keys = {
        {'C', {54, u'С', u'Ψ'}}, {'G', {42, u'П', u'Γ'}}, {'N', {57, u'Т', u'Ν'}},
        {'O', {32, u'Щ', u'Ο'}}, {'Q', {24, u'Й', 0}},    {'S', {39, u'Ы', u'Σ'}},
        {'V', {55, u'М', u'Ω'}}, {'Y', {29, u'Н', u'Υ'}}, {'Z', {52, u'Я', u'Ζ'}},
    };
    return keys;
}

void PressKey(QWidget* to, int key, quint32 scanCode, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0);
    QApplication::sendEvent(to, &release);
}

class CtrlKeysTest : public FormTest {
  protected:
    // Each item with a Ctrl+letter key, its handler replaced by a count.
    std::vector<std::pair<TMenuItem*, QKeyCombination>> CountedItems() {
        std::vector<std::pair<TMenuItem*, QKeyCombination>> items;
        for (TMenuItem* item : form().findChildren<TMenuItem*>()) {
            for (const QKeySequence& sequence : item->shortcuts()) {
                const QKeyCombination key = sequence[0];
                if (!(key.keyboardModifiers() & Qt::ControlModifier) || key.key() < Qt::Key_A ||
                    key.key() > Qt::Key_Z)
                    continue;
                item->setEnabled(true);  // undo and paste wait for something to do
                item->OnClick = [this, item](QObject*) { ++clicks_[item]; };
                items.emplace_back(item, key);
            }
        }
        return items;
    }

    std::map<TMenuItem*, int> clicks_;
};

TEST_F(CtrlKeysTest, EveryCtrlLetterKeyChoosesItsItemInAnyLayout) {
    const auto items = CountedItems();
    ASSERT_FALSE(items.empty());
    for (const auto& [item, key] : items) {
        const char letter = static_cast<char>('A' + (key.key() - Qt::Key_A));
        SCOPED_TRACE(item->text().toStdString() + " " + letter);
        ASSERT_TRUE(LetterKeys().count(letter)) << "a key this test does not know";
        const LetterKey& physical = LetterKeys().at(letter);
        const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
        struct Case {
            int qtKey;
            quint32 scanCode;
            Qt::KeyboardModifiers modifiers;
            int clicks;
        };
        std::vector<Case> cases = {
            {physical.russian, physical.xKeyCode, modifiers, 1},
            // Input without a key code (made by a test, or a platform without one).
            {physical.russian, 0, modifiers, 1},
            // Without Ctrl it is a letter typed, no shortcut.
            {physical.russian, physical.xKeyCode, modifiers & ~Qt::ControlModifier, 0},
        };
        if (physical.greek != 0) cases.push_back({physical.greek, physical.xKeyCode, modifiers, 1});
        for (const Case& press : cases) {
            clicks_.clear();
            PressKey(&form(), press.qtKey, press.scanCode, press.modifiers);
            EXPECT_EQ(clicks_[item], press.clicks)
                << "key " << press.qtKey << " code " << press.scanCode;
            int others = 0;
            for (const auto& [other, count] : clicks_)
                if (other != item) others += count;
            EXPECT_EQ(others, 0) << "another item answered key " << press.qtKey;
        }
    }
}

TEST_F(CtrlKeysTest, ADisabledItemIsNotChosenByItsKeyInAnotherLayout) {
    const auto items = CountedItems();
    ASSERT_FALSE(items.empty());
    TMenuItem* item = items.front().first;
    item->setEnabled(false);
    const char letter = static_cast<char>('A' + (items.front().second.key() - Qt::Key_A));
    const LetterKey& physical = LetterKeys().at(letter);
    PressKey(&form(), physical.russian, physical.xKeyCode,
             items.front().second.keyboardModifiers());
    EXPECT_EQ(clicks_[item], 0);
}

}  // namespace
