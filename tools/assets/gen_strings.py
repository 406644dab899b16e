#!/usr/bin/python3
"""The localisation table globalString-table.csv: key, English, Simplified Chinese."""
import os

import kit

HEADER = ("key", "en", "zh-Hans")

# Texts hold no double quotes and no ",," (the game's reader keeps quotes doubled and would cut a
# quoted field at an empty piece). A text with a comma or a line break is written quoted.
TEXTS = [
    ("Fight_level", "Level {p1}", "第{p1}关"),
    ("Level", "Level", "关卡"),
    ("guidetip", "Tap two or more touching stars of the same color to pop them!", "点击两个或更多相连的同色星星，即可消除！"),
    ("guidetouch", "Tap to continue", "点击继续"),
    ("item_1", "Tap a star to change its color.", "点击一颗星星，改变它的颜色。"),
    ("item_name_1", "Color Wand", "魔法棒"),
    ("item_3", "Tap a star to smash it.", "点击一颗星星，把它敲碎。"),
    ("item_name_3", "Hammer", "锤子"),
    ("pause_one", "One Tap", "单击消除"),
    ("pause_twice", "Two Taps", "双击消除"),
    ("pause_one_tip", "A single tap pops a group right away.", "点击一次，立即消除星星。"),
    ("pasue_twice_tip", "The first tap shows the group, a second tap pops it.", "第一次点击选中星星，再点击一次消除。"),
    ("playernametitle", "Enter your name", "请输入你的名字"),
    ("signtip", "Claim a gift every day! Each day you sign in moves you one step along the calendar.",
     "每天都能领取礼物！每签到一天，日历前进一格。"),
    ("ruletxt",
     "Tap two or more touching stars of the same color to pop them. A group of n stars scores 5 × n² points, "
     "so bigger groups score much more!\nReach the target score to pass the level. When no group is left, "
     "the fewer stars remain, the bigger your bonus.",
     "点击两个或更多相连的同色星星即可消除。一次消除n颗星星得到5 × n²分，消除越多得分越高！\n"
     "达到目标分数即可过关。没有可消除的星星时，剩下的星星越少，奖励分越多。"),
    ("help_item_1", "Pass a level to win up to {p1}{p2}", "每过一关最多可得{p1}{p2}"),
    ("help_item_2", "Sign in and spin the lucky wheel every day for up to {p1}{p2}", "每天签到和幸运转盘最多可得{p1}{p2}"),
    ("help_item_3", "Open the chests you find on the board for up to {p1}{p2}", "打开棋盘上的宝箱最多可得{p1}{p2}"),
    ("theme1", "Starry Night", "璀璨星空"),
    ("theme2", "Flower Garden", "花园物语"),
    ("theme3", "Candy Land", "糖果乐园"),
    ("theme4", "Animal Friends", "动物伙伴"),
]

# Keys the game asks for; the checker makes sure each one is in the file.
REQUIRED_KEYS = [
    "Fight_level", "guidetip", "guidetouch", "help_item_1", "help_item_2", "help_item_3", "item_1", "item_3",
    "item_name_1", "item_name_3", "Level", "pasue_twice_tip", "pause_one", "pause_one_tip", "pause_twice",
    "playernametitle", "ruletxt", "signtip", "theme1", "theme2", "theme3", "theme4",
]


def field(text):
    assert '"' not in text and ",," not in text, text
    if "," in text or "\n" in text:
        return '"%s"' % text
    return text


def csv_text():
    rows = [",".join(HEADER)]
    for key, en, zh in TEXTS:
        rows.append(",".join((key, field(en), field(zh))))
    return "\n".join(rows) + "\n"


def main():
    path = os.path.join(kit.ASSETS, "globalString-table.csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(csv_text())
    return [path]


if __name__ == "__main__":
    for p in main():
        print(p)
