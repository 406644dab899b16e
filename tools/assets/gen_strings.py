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
     "点击两个或更多相连的同色星星即可消除。一次消除n颗星星得到5×n²分，消除越多得分越高！\n"
     "达到目标分数即可过关。没有可消除的星星时，剩下的星星越少，奖励分越多。"),
    ("help_item_1", "Pass a level to win up to {p1}{p2}", "每过一关最多可得{p1}{p2}"),
    ("help_item_2", "Sign in and spin the lucky wheel every day for up to {p1}{p2}", "每天签到和幸运转盘最多可得{p1}{p2}"),
    ("help_item_3", "Open the chests you find on the board for up to {p1}{p2}", "打开棋盘上的宝箱最多可得{p1}{p2}"),
    ("theme1", "Starry Night", "璀璨星空"),
    ("theme2", "Flower Garden", "花园物语"),
    ("theme3", "Candy Land", "糖果乐园"),
    ("theme4", "Animal Friends", "动物伙伴"),
    ("progressNotLoaded", "Your progress can't be loaded right now", "暂时无法读取你的进度"),
    ("alreadyRunning", "Zintra is already running with this profile", "Zintra 已在使用此存档运行"),
]

# The words the layouts show, keyed by their English as the layout files write it (without the
# spaces some button titles carry to make room for an icon). The loader looks each one up, so a
# layout text changed without its row here shows in English in every language.
LAYOUT_TEXTS = [
    ("Get a Booster", "获取道具"),
    ("Change the color of a block.", "改变一个方块的颜色。"),
    ("Free", "免费"),
    ("Lucky Chest!", "幸运宝箱！"),
    ("Watch a video to open it!", "看视频即可打开！"),
    ("Open", "打开"),
    ("No thanks", "不用了"),
    ("Daily Chests", "每日宝箱"),
    ("Free Chest", "免费宝箱"),
    ("Tap to open!", "点击打开！"),
    ("Video Chest", "视频宝箱"),
    ("Email", "邮箱"),
    ("Your gift card will be sent to this address.", "礼品卡将发送到这个邮箱。"),
    ("Enter email", "输入邮箱地址"),
    ("Submit", "提交"),
    ("Redeem", "兑换"),
    ("Meet all three to redeem it:", "满足以下三项即可兑换："),
    ("Gems", "宝石"),
    ("Chests", "宝箱"),
    ("Login days", "登录天数"),
    ("Enjoying Zintra?", "喜欢 Zintra 吗？"),
    ("Tap a star to rate the game!", "点击星星为游戏评分！"),
    ("Later", "以后再说"),
    ("Rate", "评分"),
    ("Sorry", "抱歉"),
    ("The exchange could not be completed. Your gems have been returned to you.", "兑换未能完成，宝石已退还给你。"),
    ("Level 1", "第1关"),
    ("Magic Wand", "魔法棒"),
    ("Tap a star to change its colour", "点击一颗星星，改变它的颜色"),
    ("Tap a group of two or more stars of one colour", "点击两颗或更多相连的同色星星"),
    ("Tap here", "点这里"),
    ("Out of Reach", "无法达成"),
    ("The stars left cannot reach the target. Watch a video for a free shuffle!", "剩下的星星已无法达到目标分数。看视频可免费重排一次！"),
    ("Free Shuffle", "免费重排"),
    ("Level Failed", "闯关失败"),
    ("Score", "得分"),
    ("Watch a video to try this level again!", "看视频即可重新挑战本关！"),
    ("Continue", "继续"),
    ("No thanks, give up", "不用了，放弃"),
    ("How to Play", "玩法说明"),
    ("Player", "玩家"),
    ("Starry Night", "璀璨星空"),
    ("Unlock", "解锁"),
    ("Play", "开始游戏"),
    ("Sign in", "签到"),
    ("Spin", "转盘"),
    ("Shop", "商店"),
    ("More", "更多"),
    ("More Games", "更多游戏"),
    ("Congratulations!", "恭喜！"),
    ("Double it", "双倍领取"),
    ("Claim", "领取"),
    ("Collect", "收下"),
    ("Feedback", "意见反馈"),
    ("How can we make the game better for you?", "我们怎样才能让游戏更好玩？"),
    ("Cancel", "取消"),
    ("PayPal Cash", "PayPal 现金"),
    ("Play to win a PayPal card !", "玩游戏赢取 PayPal 礼品卡！"),
    ("Cash out", "提现"),
    ("Paused", "暂停"),
    ("One Tap", "单击消除"),
    ("Two Taps", "双击消除"),
    ("A single tap pops a group right away.", "点击一次，立即消除星星。"),
    ("Home", "主页"),
    ("Your Name", "你的名字"),
    ("Enter your name", "请输入你的名字"),
    ("OK", "确定"),
    ("History", "记录"),
    ("Date", "日期"),
    ("Gift", "礼品"),
    ("Status", "状态"),
    ("Not", "未兑换"),
    ("Tap to continue", "点击继续"),
    ("Amazon", "亚马逊"),
    ("Daily Bonus", "每日奖励"),
    ("Sign in every day!", "每天都来签到吧！"),
    # The day's number stands in its own text after this word: "第" 1.
    ("Day", "第"),
    ("Lucky Spin", "幸运转盘"),
    ("SPIN", "转动"),
    ("Spin(5/5)", "转盘(5/5)"),
    ("Cash Task", "现金任务"),
    ("Reach", "到达"),
    ("level 3", "第3关"),
    ("Best:", "最高："),
    ("level 1", "第1关"),
    ("Tips", "提示"),
    ("Are you sure?", "确定吗？"),
    ("No", "取消"),
    ("Yes", "确定"),
]

# The words views and toasts set from code, keyed by their English as the code writes it, so a
# table without the row still shows that English. Placeholders "{p1}", "{p2}" are filled by the
# caller; the checker finds every key the code asks for and makes sure it is here.
CODE_TEXTS = [
    # The daily chest and the lucky spin once the day's share is used.
    ("Reset tomorrow", "明天再来"),
    ("Reset tomorrow!", "明天再来！"),
    ("Spin({p1}/{p2})", "转盘({p1}/{p2})"),
    ("You can watch video to unlock.", "观看视频即可解锁。"),
    # The cash task's target and best level.
    ("level {p1}", "第{p1}关"),
    # The booster offers and their toast.
    ("Re arrange all squares.", "重新排列所有方块。"),
    ("Eliminate any block.", "消除任意一个方块。"),
    ("No enough coins!", "宝石不足！"),
    ("Leaving will not receive any rewards, Are you sure?", "现在离开将得不到任何奖励，确定吗？"),
    ("Do you want to continue?", "要继续吗？"),
    # The gift-card shop, its exchange and the history's states.
    ("Novice benefits(only once)", "新手福利(仅限一次)"),
    ("Not enough coin.", "宝石不足。"),
    ("Redemption conditions are not complete!", "兑换条件未满足！"),
    ("{p1} format is incorrect.", "{p1}格式不正确。"),
    ("Exchange fail !", "兑换失败！"),
    ("Exchange success !", "兑换成功！"),
    ("Play Zintra to win $200 PayPal card !", "玩 Zintra，赢取 $200 PayPal 礼品卡！"),
    ("Not enouth money to cash out!", "余额不足，还不能提现！"),
    ("Redeeming", "兑换中"),
    ("Success", "成功"),
    ("Failed", "失败"),
    ("Terminated", "已终止"),
    ("Agree", "已同意"),
    # The feedback and rating dialogs.
    ("Enter...", "请输入..."),
    ("Thank you!", "谢谢你！"),
    ("Please rate first!", "请先评分！"),
    # The host's notice for a video that is not ready yet.
    ("AD is loading...", "广告加载中..."),
]

# Words drawn into pictures by the generators, one picture per language.
PICTURE_TEXTS = {
    "Gift Cards": "礼品卡",
}

# Keys the game asks for; the checker makes sure each one is in the file.
REQUIRED_KEYS = [
    "Fight_level", "guidetip", "guidetouch", "help_item_1", "help_item_2", "help_item_3", "item_1", "item_3",
    "item_name_1", "item_name_3", "Level", "pasue_twice_tip", "pause_one", "pause_one_tip", "pause_twice",
    "playernametitle", "ruletxt", "signtip", "theme1", "theme2", "theme3", "theme4", "progressNotLoaded",
    "alreadyRunning",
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
    known = {key: zh for key, _, zh in TEXTS}
    for en, zh in LAYOUT_TEXTS + CODE_TEXTS:
        # A key spelt like a layout text ("Level"), or a word both a layout and the code show
        # ("Free"), already has its row; it must not read differently in Chinese.
        if en in known:
            assert known[en] == zh, en
            continue
        known[en] = zh
        rows.append(",".join((field(en), field(en), field(zh))))
    return "\n".join(rows) + "\n"


def main():
    path = os.path.join(kit.ASSETS, "globalString-table.csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(csv_text())
    return [path]


if __name__ == "__main__":
    for p in main():
        print(p)
