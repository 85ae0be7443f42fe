#!/usr/bin/python3
"""Writes the reply path fuzzer's seed corpus, or shows an input of it as its steps.

    seed_corpus.py             writes every seed into corpus/ beside this script
    seed_corpus.py show FILE   prints the tab, the address and the steps FILE stands for

The step codes and operands are those of reply_path_fuzz.cpp."""

import pathlib
import sys

ADDRESSES = ["192.168.1.10", "127.0.0.1", "", "10.0.0.256", "010.000.000.007", "1.2.3"]
PORTS = ["502", "1502", "", "0", "65536"]
SENDERS = ["192.168.1.10", "10.0.0.7", "127.0.0.1", ""]
LOCATIONS = ["", "the log folder", "run.xls", "missing/run.xls"]

KEYS = ["0", "1", "2", "3", "5", "6", ".", "backspace", "a", "Enter"]
KEY_CODES = [ord("0"), ord("1"), ord("2"), ord("3"), ord("5"), ord("6"), ord("."), 8, ord("a"), 13]
OCTETS = [f"{row} octet {k}" for row in ("ip", "mask", "gateway") for k in range(1, 5)]
KEY_BOXES = ["value"] + OCTETS + ["server port", "password", "address", "port"]
NETWORK_BOXES = OCTETS + ["server port", "host name"]
SETUP_VALUES = ["", "230", "0.5", "12.5.1", "1" + "0" * 40, "abc", "."]
NETWORK_TEXTS = ["", "0", "1", "192", "254", "255", "256", "502", "65536", "9" * 20, "PQM-2",
                 "NEW\\0tail", "caf\u00e9", "ABCDEFGHIJKLMNOPQRS", "a b"]
PASSWORDS = ["4826", "5917", "48261", "4x"]
PASSWORD_STATES = ["0 (asks)", "1 (writes at once)", "2"]
MISADDRESSED = ["from unit 2", "with an identifier not sent", "with an earlier request's identifier",
                "with identifier 0"]
HABIT_DELAYS = [0, 200, 1500, 14000]
BUTTONS = ["SEND", "SEARCH DEVICES", "UPDATE", "READ", "WRITE", "Form3 OK", "Form3 close",
           "Form4 OK", "Form4 close", "Form6 OK", "Form6 close"]


def pick(names):
    return lambda byte: repr(names[byte % len(names)])


def habits_text(byte):
    said = [said for bit, said in ((1, "answers with identifier 0"), (2, "repeats every reply at once"),
                                   (4, "repeats every reply 300 ms later")) if byte & bit]
    delay = HABIT_DELAYS[byte >> 3 & 3]
    if delay:
        said.append(f"gets every request {delay} ms late")
    return "the meter " + (", ".join(said) if said else "answers as it should")


# Each step: its name, how many operand bytes follow (None: a length byte says), and how they show.
STEPS = [
    ("stream_chunk", None, "chunk"),
    ("datagram", None, "datagram"),
    ("meter_reply", 1, lambda byte: f"cut at {byte}"),
    ("exception_reply", 1, lambda byte: f"code {byte}"),
    ("let_time_pass", 2, lambda high, low: f"{(high << 8 | low) * 10} ms"),
    ("run_meter", 1, lambda byte: f"{byte % 60 + 1} s"),
    ("select_tab", 1, lambda byte: f"tab {byte % 8}"),
    ("press_connect", 0, None),
    ("fail_sends", 1, lambda byte: "on" if byte % 2 else "off"),
    ("type_address", 1, pick(ADDRESSES)),
    ("type_port", 1, pick(PORTS)),
    ("clock_to_midnight", 1, lambda byte: f"23:59:{59 - byte % 60:02}"),
    ("close_window", 0, None),
    ("type_location", 1, pick(LOCATIONS)),
    ("connect_outcome", 1, lambda byte: "fails" if byte % 2 else "comes up"),
    ("password_state", 1, pick(PASSWORD_STATES)),
    ("other_meters", 1, lambda byte: f"{byte + 1} meters answer"),
    ("choose_parameter", 1, lambda byte: f"entry {byte % 84}"),
    ("read_or_write", 1, lambda byte: "write" if byte % 2 else "read"),
    ("paste_value", 1, pick(SETUP_VALUES)),
    ("press_key", 2, lambda box, key: f"{KEYS[key % len(KEYS)]} in {KEY_BOXES[box % len(KEY_BOXES)]}"),
    ("press_button", 1, pick(BUTTONS)),
    ("click_device", 1, lambda byte: f"row {byte} (modulo the rows, from 1)"),
    ("paste_network_box", 2,
     lambda box, text: f"{NETWORK_TEXTS[text % len(NETWORK_TEXTS)]!r} into "
                       f"{NETWORK_BOXES[box % len(NETWORK_BOXES)]}"),
    ("type_password", 1, pick(PASSWORDS)),
    ("click_row_check", 1, lambda byte: f"row {byte % 20 + 1}"),
    ("choose_row_entry", 3, lambda row, high, low: f"row {row % 20 + 1}, entry {(high << 8 | low) % 450}"),
    ("repeat_reply", 1, lambda byte: f"the reply {byte} before the latest (of those kept) comes again"),
    ("late_reply", 1, lambda byte: f"{(byte + 1) * 100} ms late"),
    ("misaddressed_reply", 1, pick(MISADDRESSED)),
    ("meter_habits", 1, habits_text),
    ("meter_closes", 0, None),
]
CODE = {name: code for code, (name, _, _) in enumerate(STEPS)}


def step(name, *operands):
    return bytes([CODE[name], *operands])


def chunk(data):
    return bytes([CODE["stream_chunk"], len(data)]) + bytes(data)


def datagram(sender, data):
    return bytes([CODE["datagram"], SENDERS.index(sender), len(data)]) + bytes(data)


def reply(cut=0):
    return step("meter_reply", cut)


def refuse(code):
    return step("exception_reply", code)


def wait(ms):
    units = ms // 10
    return step("let_time_pass", units >> 8, units & 0xFF)


def meter(seconds):
    return step("run_meter", seconds - 1)


def tab(number):
    return step("select_tab", number)


def connect():
    return step("press_connect")


def sends_fail(failing):
    return step("fail_sends", 1 if failing else 0)


def address(text):
    return step("type_address", ADDRESSES.index(text))


def port(text):
    return step("type_port", PORTS.index(text))


def before_midnight(seconds):
    return step("clock_to_midnight", seconds)


def close():
    return step("close_window")


def location(text):
    return step("type_location", LOCATIONS.index(text))


def connect_outcome(comes_up):
    return step("connect_outcome", 0 if comes_up else 1)


def password_state(state):
    return step("password_state", state)


def other_meters(count):
    return step("other_meters", count - 1)


def parameter(index):
    return step("choose_parameter", index)


def read_mode():
    return step("read_or_write", 0)


def write_mode():
    return step("read_or_write", 1)


def paste_value(text):
    return step("paste_value", SETUP_VALUES.index(text))


def keys(box, typed):
    """Each key of `typed` ("<" for backspace, "!" for Enter) pressed in KEY_BOXES' `box`."""
    names = {"<": "backspace", "!": "Enter"}
    return b"".join(step("press_key", KEY_BOXES.index(box), KEYS.index(names.get(key, key)))
                    for key in typed)


def press(button):
    return step("press_button", BUTTONS.index(button))


def click_device(row):
    return step("click_device", row - 1)


def paste_box(box, text):
    return step("paste_network_box", NETWORK_BOXES.index(box), NETWORK_TEXTS.index(text))


def password(text):
    return step("type_password", PASSWORDS.index(text))


def tick(row):
    return step("click_row_check", row - 1)


def choose(row, entry):
    return step("choose_row_entry", row - 1, entry >> 8, entry & 0xFF)


def repeat(back=0):
    return step("repeat_reply", back)


def late(ms):
    return step("late_reply", ms // 100 - 1)


def misaddressed(how):
    return step("misaddressed_reply", MISADDRESSED.index(how))


def habits(zero=False, twice=False, again=False, delay=0):
    return step("meter_habits", zero | twice << 1 | again << 2 | HABIT_DELAYS.index(delay) << 3)


def meter_closes():
    return step("meter_closes")


def start(tab_number, host="192.168.1.10"):
    return bytes([tab_number, ADDRESSES.index(host)])


# A normal reply of two float registers, and the header of a frame that claims 300 bytes.
TWO_REGISTERS = [0, 0, 0, 0, 0, 7, 1, 4, 4, 0x46, 0xEA, 0x62, 0x00]
OVERLONG_HEADER = [0, 0, 0, 0, 0x01, 0x2C, 1, 4]

SEEDS = {
    "tab1-meter-then-disconnect": start(1) + meter(4) + connect() + wait(500),
    "tab4-split-replies": start(4) + wait(200) + reply(5) + wait(200) + reply(9) + wait(200)
    + reply(1) + wait(200) + reply(0),
    "tab5-exception-replies": start(5) + wait(200) + reply() + wait(200) + refuse(2) + wait(200)
    + refuse(4) + wait(200) + refuse(0x7F) + wait(200) + reply(),
    "tab6-watchdog": start(6) + wait(200) + reply() + wait(14000) + wait(14000) + meter(2),
    "tab7-mapped-send-failures": start(7) + meter(3) + sends_fail(True) + wait(3000)
    + sends_fail(False) + meter(3),
    "tab1-garbage-stream": start(1) + wait(200) + chunk(TWO_REGISTERS[:5]) + chunk(TWO_REGISTERS[5:])
    + wait(200) + chunk(OVERLONG_HEADER) + wait(1200) + chunk([0xFF] * 20) + meter(2),
    "tab0-setup-page": start(0) + reply() + refuse(2) + datagram("10.0.0.7", b"D") + wait(2000)
    + address("127.0.0.1") + reply(3) + wait(14000),
    "tab2-search-page": start(2) + datagram("192.168.1.10", b"PQM-METER\r\n00-11-22-33-44-55\r\n")
    + wait(11000) + address("192.168.1.10") + reply() + datagram("", b"") + wait(2000),
    "tab3-mapping-page": start(3) + reply() + refuse(1) + wait(14000) + tab(7) + connect()
    + meter(2),
    "tab-switches-while-polling": start(1) + meter(1) + wait(150) + tab(4) + reply() + connect()
    + wait(150) + tab(0) + reply() + tab(7) + connect() + meter(2) + tab(3) + tab(5) + connect()
    + meter(1),
    "hourly-rotation": start(1) + meter(2) + wait(655350) * 6 + meter(2) + connect(),
    "midnight": start(4) + meter(1) + before_midnight(5) + meter(8) + connect(),
    "address-and-port-edits": start(1, "") + connect() + address("10.0.0.256") + connect()
    + address("010.000.000.007") + port("0") + connect() + port("502") + connect() + meter(1)
    + address("1.2.3") + port("65536") + connect() + address("192.168.1.10") + connect()
    + meter(1),
    "close-window": start(5) + meter(1) + close() + meter(1) + connect() + close(),
    "log-locations": start(1) + meter(1) + tab(3) + location("missing/run.xls") + tab(1)
    + connect() + meter(1) + connect() + tab(0) + location("") + close() + tab(4)
    + location("the log folder") + close() + location("run.xls") + tab(5) + connect() + meter(1)
    + close(),
    "reply-with-nothing-outstanding": start(1) + wait(200) + reply() + chunk(TWO_REGISTERS)
    + refuse(1) + meter(1),
    "tab0-read-write-send": start(0) + parameter(5) + read_mode() + press("SEND") + reply()
    + write_mode() + keys("value", "12.5a!") + press("SEND") + reply(4) + read_mode()
    + keys("value", "1") + press("SEND") + reply() + write_mode() + paste_value("1" + "0" * 40)
    + press("SEND") + paste_value("12.5.1") + press("SEND") + paste_value("") + press("SEND")
    + parameter(29) + keys("value", "230") + press("SEND") + reply() + read_mode()
    + press("SEND") + reply() + parameter(83) + press("SEND") + wait(1500) + press("SEND")
    + refuse(2) + keys("address", "<<0") + keys("port", "a<"),
    "tab2-update-with-password": start(2) + press("SEARCH DEVICES") + reply() + click_device(1)
    + connect_outcome(True) + reply() + paste_box("host name", "PQM-2") + press("UPDATE")
    + wait(150) + reply() + password("4826") + press("Form3 OK") + reply() + reply()
    + wait(300) + reply() + wait(11000) + click_device(1) + meter(1),
    "tab2-wrong-password": start(2) + press("SEARCH DEVICES") + reply() + click_device(1)
    + connect_outcome(True) + reply() + press("UPDATE") + wait(150) + reply()
    + password("5917") + press("Form3 OK") + reply() + press("Form4 OK") + password("48261")
    + press("Form3 OK") + password("4x") + press("Form3 OK") + reply() + press("Form4 OK")
    + password("4826") + press("Form3 OK") + reply() + reply() + wait(300) + reply(),
    "tab2-password-windows-closed": start(2) + press("SEARCH DEVICES") + reply() + click_device(1)
    + connect_outcome(True) + reply() + press("UPDATE") + wait(150) + reply()
    + password("5917") + press("Form3 OK") + reply() + press("Form4 close") + press("UPDATE")
    + wait(150) + reply() + keys("password", "12") + press("Form3 close") + press("UPDATE")
    + wait(150) + reply() + tab(0) + tab(2) + wait(11000) + press("Form6 OK")
    + press("SEARCH DEVICES") + wait(11000) + press("Form6 close"),
    "tab2-password-states": start(2) + password_state(1) + press("SEARCH DEVICES") + reply()
    + click_device(1) + connect_outcome(True) + reply() + paste_box("ip octet 4", "254")
    + press("UPDATE") + wait(150) + reply() + reply() + wait(300) + reply() + password_state(2)
    + click_device(1) + connect_outcome(True) + reply() + press("UPDATE") + wait(150) + reply()
    + wait(2000),
    "tab2-many-meters": start(2) + press("SEARCH DEVICES") + other_meters(256) + other_meters(10)
    + click_device(255) + connect_outcome(False) + other_meters(3) + click_device(2) + wait(14000)
    + other_meters(2) + click_device(1) + meter(1),
    "tab2-network-boxes": start(2) + press("SEARCH DEVICES") + reply() + click_device(1)
    + connect_outcome(True) + reply() + keys("ip octet 1", "<<<256a") + keys("mask octet 4", "<6")
    + keys("server port", "<<<66666!") + paste_box("host name", "ABCDEFGHIJKLMNOPQRS")
    + paste_box("gateway octet 2", "PQM-2") + paste_box("ip octet 4", "0")
    + paste_box("server port", "9" * 20) + press("UPDATE") + paste_box("gateway octet 2", "1")
    + press("UPDATE") + paste_box("ip octet 4", "1") + paste_box("host name", "caf\u00e9")
    + press("UPDATE") + paste_box("host name", "NEW\\0tail") + press("UPDATE") + meter(2),
    "tab3-tick-choose-write-read": start(3) + tick(1) + tick(2) + choose(1, 5) + tick(2)
    + choose(2, 10) + press("WRITE") + reply() + press("READ") + reply(3) + tick(1) + choose(1, 449)
    + tick(2) + choose(2, 0) + tick(3) + choose(3, 7) + press("WRITE") + tick(3) + press("WRITE")
    + wait(1500) + press("READ") + refuse(2) + tick(5) + choose(5, 300) + tick(1) + press("WRITE")
    + press("WRITE") + reply(),
    "tab3-refusals": start(3) + press("WRITE") + tick(4) + press("WRITE") + tick(4)
    + choose(4, 1) + tick(4) + tick(1) + choose(1, 2) + tick(3) + choose(3, 3) + press("WRITE")
    + tick(2) + tick(4) + tick(1) + tick(3) + address("") + press("READ") + press("WRITE")
    + address("10.0.0.256") + press("READ") + address("192.168.1.10") + sends_fail(True)
    + press("READ") + tick(1) + choose(1, 4) + tick(2) + choose(2, 6) + press("WRITE")
    + sends_fail(False) + press("READ") + wait(1500),
    "tab1-gateway-repeats-replies": start(1) + habits(again=True, delay=200) + meter(20)
    + habits(twice=True) + meter(5) + habits() + meter(2),
    "tab1-meter-answering-zero": start(1) + habits(zero=True) + meter(10) + habits(zero=True, again=True)
    + meter(10) + connect() + connect() + habits(zero=True, twice=True) + meter(5),
    "tab0-late-reply-and-its-repeat": start(0) + parameter(2) + read_mode() + press("SEND")
    + late(1000) + wait(2460) + parameter(3) + press("SEND") + repeat() + wait(100) + reply()
    + parameter(4) + press("SEND") + late(2000) + wait(2500) + parameter(4) + habits(zero=True)
    + press("SEND") + reply() + repeat() + parameter(5) + press("SEND") + repeat() + reply(),
    "tab1-misaddressed-replies": start(1) + meter(1) + wait(150) + misaddressed("from unit 2") + wait(1200)
    + meter(1) + wait(150) + misaddressed("with an identifier not sent") + wait(1200) + meter(1) + wait(150)
    + misaddressed("with an earlier request's identifier") + wait(14000) + meter(1) + wait(150)
    + misaddressed("with identifier 0") + meter(1) + wait(150) + misaddressed("with identifier 0") + meter(1),
    "exception-codes-on-every-page": start(1) + meter(1) + wait(150) + refuse(0) + wait(150)
    + refuse(0x0B) + wait(150) + refuse(3) + wait(150) + refuse(0x80) + wait(150) + refuse(0xFF)
    + tab(0) + parameter(2) + read_mode() + press("SEND") + refuse(7) + write_mode() + keys("value", "5")
    + press("SEND") + refuse(0x0B) + tab(3) + press("READ") + refuse(0x0B) + tick(1) + choose(1, 5)
    + tick(2) + choose(2, 6) + press("WRITE") + refuse(0) + tab(2) + press("SEARCH DEVICES") + reply()
    + click_device(1) + connect_outcome(True) + refuse(0x11) + click_device(1) + connect_outcome(True)
    + reply() + press("UPDATE") + wait(150) + refuse(0x0C),
    "tab7-mapped-with-repeats-and-zero": start(1) + meter(1) + tab(7) + habits(zero=True, again=True)
    + meter(5) + habits(again=True) + meter(5) + habits(delay=1500) + meter(20) + habits(delay=14000)
    + meter(30),
    "tab7-entered-before-connect": start(7, "") + address("192.168.1.10") + tab(1) + tab(7) + meter(3)
    + connect() + meter(3),
    "tab2-update-answered-late": start(2) + press("SEARCH DEVICES") + reply() + click_device(1)
    + connect_outcome(True) + late(1200) + wait(1500) + click_device(1) + connect_outcome(True)
    + reply() + press("UPDATE") + wait(150) + late(1200) + wait(1500) + press("SEARCH DEVICES") + reply()
    + click_device(1) + connect_outcome(True) + reply() + press("UPDATE") + wait(150) + reply()
    + password("4826") + press("Form3 OK") + late(1500) + wait(2000),
    "tab4-late-exceptions-and-misaddressed-writes": start(4) + habits(delay=14000) + wait(200)
    + refuse(0x0B) + wait(14500) + habits() + meter(1) + tab(3) + tick(1) + choose(1, 7) + tick(2)
    + choose(2, 9) + press("WRITE") + misaddressed("with identifier 0") + press("WRITE")
    + misaddressed("from unit 2") + press("WRITE") + late(1500) + wait(2000) + press("READ") + reply(),
    "meter-closes-on-every-page": start(1) + meter(1) + wait(150) + meter_closes() + meter(2)
    + tab(7) + meter(3) + wait(600) + meter_closes() + meter(2) + connect() + tab(0) + parameter(3)
    + read_mode() + press("SEND") + meter_closes() + press("SEND") + reply() + write_mode()
    + keys("value", "5") + press("SEND") + meter_closes() + tab(3) + press("READ") + meter_closes()
    + press("READ") + reply() + tick(1) + choose(1, 5) + tick(2) + choose(2, 6) + press("WRITE")
    + meter_closes() + press("WRITE") + reply() + tab(2) + press("SEARCH DEVICES") + reply()
    + click_device(1) + connect_outcome(True) + meter_closes() + click_device(1)
    + connect_outcome(True) + reply() + press("UPDATE") + wait(150) + meter_closes() + meter(2),
    "meter-down-and-back": start(1) + meter(1) + meter_closes() + wait(150)
    + connect_outcome(False) + wait(1000) + connect_outcome(False) + wait(1000) + meter(2)
    + tab(0) + parameter(3) + read_mode() + meter_closes() + press("SEND") + connect_outcome(False)
    + connect_outcome(False) + press("SEND") + connect_outcome(True) + reply(),
}


def write_seeds():
    folder = pathlib.Path(__file__).resolve().parent / "corpus"
    folder.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (folder / name).write_bytes(data)


def show(path):
    data = pathlib.Path(path).read_bytes() + bytes(2)
    print(f"tab {data[0] % 8}, address {ADDRESSES[data[1] % len(ADDRESSES)]!r}, CONNECT")
    data = data[2:-2]
    position = 0
    while position < len(data):
        name, size, operand = STEPS[data[position] % len(STEPS)]
        operands = data[position + 1:] + bytes(3)
        if operand == "chunk":
            print(name, data[position + 2:position + 2 + operands[0]].hex(" "))
            position += 2 + operands[0]
        elif operand == "datagram":
            sender = SENDERS[operands[0] % len(SENDERS)]
            print(name, repr(sender), data[position + 3:position + 3 + operands[1]])
            position += 3 + operands[1]
        else:
            print(f"{name} {operand(*operands[:size])}" if operand else name)
            position += 1 + size


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "show":
        show(sys.argv[2])
    elif len(sys.argv) == 1:
        write_seeds()
    else:
        sys.exit(__doc__)
