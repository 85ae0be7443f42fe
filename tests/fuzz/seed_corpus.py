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

# Each step, with what its operand means when shown.
STEPS = [
    ("stream_chunk", "chunk"),
    ("datagram", "datagram"),
    ("meter_reply", lambda byte: f"cut at {byte}"),
    ("exception_reply", lambda byte: f"code {byte}"),
    ("let_time_pass", "word"),
    ("run_meter", lambda byte: f"{byte % 60 + 1} s"),
    ("select_tab", lambda byte: f"tab {byte % 8}"),
    ("press_connect", None),
    ("fail_sends", lambda byte: "on" if byte % 2 else "off"),
    ("type_address", lambda byte: repr(ADDRESSES[byte % len(ADDRESSES)])),
    ("type_port", lambda byte: repr(PORTS[byte % len(PORTS)])),
    ("clock_to_midnight", lambda byte: f"23:59:{59 - byte % 60:02}"),
    ("close_window", None),
    ("type_location", lambda byte: repr(LOCATIONS[byte % len(LOCATIONS)])),
]
CODE = {name: code for code, (name, _) in enumerate(STEPS)}


def chunk(data):
    return bytes([CODE["stream_chunk"], len(data)]) + bytes(data)


def datagram(sender, data):
    return bytes([CODE["datagram"], SENDERS.index(sender), len(data)]) + bytes(data)


def reply(cut=0):
    return bytes([CODE["meter_reply"], cut])


def refuse(code):
    return bytes([CODE["exception_reply"], code])


def wait(ms):
    units = ms // 10
    return bytes([CODE["let_time_pass"], units >> 8, units & 0xFF])


def meter(seconds):
    return bytes([CODE["run_meter"], seconds - 1])


def tab(number):
    return bytes([CODE["select_tab"], number])


def connect():
    return bytes([CODE["press_connect"]])


def sends_fail(failing):
    return bytes([CODE["fail_sends"], 1 if failing else 0])


def address(text):
    return bytes([CODE["type_address"], ADDRESSES.index(text)])


def port(text):
    return bytes([CODE["type_port"], PORTS.index(text)])


def before_midnight(seconds):
    return bytes([CODE["clock_to_midnight"], seconds])


def close():
    return bytes([CODE["close_window"]])


def location(text):
    return bytes([CODE["type_location"], LOCATIONS.index(text)])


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
        name, operand = STEPS[data[position] % len(STEPS)]
        operands = data[position + 1:] + bytes(2)
        if operand == "chunk":
            print(name, data[position + 2:position + 2 + operands[0]].hex(" "))
            position += 2 + operands[0]
        elif operand == "datagram":
            sender = SENDERS[operands[0] % len(SENDERS)]
            print(name, repr(sender), data[position + 3:position + 3 + operands[1]])
            position += 3 + operands[1]
        elif operand == "word":
            print(name, f"{int.from_bytes(operands[:2], 'big') * 10} ms")
            position += 3
        elif operand:
            print(name, operand(operands[0]))
            position += 2
        else:
            print(name)
            position += 1


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "show":
        show(sys.argv[2])
    elif len(sys.argv) == 1:
        write_seeds()
    else:
        sys.exit(__doc__)
