#!/usr/bin/python3
"""The operator console driven in headless Chromium against a real reefshot-server.

Usage: console_browser_test.py SERVER_BINARY SCREENSHOT_DIR
Each page visited is saved as SCREENSHOT_DIR/console-<page>.png.
"""
import http.server
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.support.ui import Select, WebDriverWait

SERVER = sys.argv[1] if len(sys.argv) > 1 else "reefshot-server"
SHOTS = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp()
PASSWORD = "correct horse battery"
BACKUP = "/wopa/jidi/v1.0.0/update_acount.php"
GIFT = "/google/v1/gift.php"

# The game's built-in capture table: period 1 pays back more than it takes.
BUILT_IN = "%".join(
    ["52.5"] * 4 + ["35"] * 2 + ["26.25"] * 2 + ["21"] * 2 + ["17.5"] * 2 + ["15"] * 2 + ["13.125"] * 2 +
    ["11.667", "10.5", "5.25", "3.5", "3", "2.625", "1.3125", "0.875", "0.8", "0.15"] +
    ["47.5"] * 4 + ["31.667"] * 2 + ["23.75"] * 2 + ["19"] * 2 + ["15.833"] * 2 + ["13.571"] * 2 + ["11.875"] * 2 +
    ["10.556", "9.5", "4.75", "3.167", "2.714", "2.375", "1.188", "0.792", "0.55", "0.15"] +
    ["45"] * 4 + ["30"] * 2 + ["22.5"] * 2 + ["16"] * 2 + ["15"] * 2 + ["12.857"] * 2 + ["11.25"] * 2 +
    ["10", "9", "4.5", "3", "2.57", "2.25", "1.125", "0.75", "0.5", "0.15"] +
    ["25", "50", "20", "50", "15", "50", "10", "50", "60", "0", "0"]) + "%-"


def set_password(db, name, password):
    subprocess.run([SERVER, "admin", "--db", db, "set-password", name], input=password + "\n",
                   text=True, check=True, capture_output=True)


class Console(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="reefconsole-")
        cls.db = os.path.join(cls.dir, "s.db")
        cls.password = PASSWORD
        set_password(cls.db, "alice", PASSWORD)
        cls.server = subprocess.Popen([SERVER, "--db", cls.db, "--listen", "127.0.0.1:0",
                                       "--admin-listen", "127.0.0.1:0"], stdout=subprocess.PIPE, text=True)
        cls.game = "http://127.0.0.1:" + cls.server.stdout.readline().strip().rsplit(":", 1)[1]
        cls.console = "http://127.0.0.1:" + cls.server.stdout.readline().strip().rsplit(":", 1)[1]
        cls.log = []
        threading.Thread(target=lambda: cls.log.extend(cls.server.stdout), daemon=True).start()

        options = webdriver.ChromeOptions()
        for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--window-size=1280,1000", "--user-data-dir=" + os.path.join(cls.dir, "profile")):
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium will not start as root otherwise
        chromium = os.environ.get("CHROMIUM", "/usr/bin/chromium")
        if os.path.exists(chromium):
            options.binary_location = chromium
        cls.browser = webdriver.Chrome(service=Service(os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")),
                                       options=options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.terminate()
        cls.server.wait(10)

    # --- helpers -------------------------------------------------------------------------------
    def open(self, path):
        self.browser.get(self.console + path)

    def shot(self, name):
        os.makedirs(SHOTS, exist_ok=True)
        self.browser.save_screenshot(os.path.join(SHOTS, "console-" + name + ".png"))

    def click(self, button):
        """Clicks and waits for the page the click leads to: a new page has no marker."""
        self.browser.execute_script("window.__before_click = true")
        button.click()
        WebDriverWait(self.browser, 30, ignored_exceptions=(WebDriverException,)).until(
            lambda b: b.execute_script(
                "return window.__before_click === undefined && document.readyState === 'complete'"))

    def fill_login(self, name, password):
        self.browser.find_element(By.NAME, "name").send_keys(name)
        self.browser.find_element(By.NAME, "password").send_keys(password)
        self.click(self.browser.find_element(By.CSS_SELECTOR, "form[action='/login'] button[type=submit]"))

    def login(self, password=None, keep_cookies=False):
        if not keep_cookies:
            self.browser.delete_all_cookies()
        self.open("/login")
        self.fill_login("alice", password or self.password)

    def form(self, action):
        return self.browser.find_element(By.CSS_SELECTOR, "form[action='%s']" % action)

    def fill(self, form_action, **fields):
        """Fills a form; the browser's own checks are off so that the server's are tried."""
        form = self.form(form_action)
        self.browser.execute_script("arguments[0].noValidate = true", form)
        for name, value in fields.items():
            box = form.find_element(By.NAME, name)
            if box.tag_name == "select":
                Select(box).select_by_value(value)
                continue
            self.browser.execute_script("arguments[0].removeAttribute('maxlength'); arguments[0].type = 'text'", box)
            box.clear()
            box.send_keys(value)
        return form

    def submit(self, form_action, **fields):
        form = self.fill(form_action, **fields)
        self.click(form.find_element(By.CSS_SELECTOR, "button[type=submit]"))

    def game_status(self, method, path, body=None):
        try:
            with urllib.request.urlopen(urllib.request.Request(self.game + path, body and body.encode(), method=method),
                                        timeout=5) as r:
                return r.status, r.read().decode()
        except urllib.error.HTTPError as e:
            return e.code, e.read().decode()

    def game_get(self, path):
        return self.game_status("GET", path)[1]

    def game_post(self, path, body):
        return self.game_status("POST", path, body)[1]

    def console_get(self, path, cookie):
        """A console page fetched with a session cookie outside the browser."""
        req = urllib.request.Request(self.console + path, headers={"Cookie": cookie})
        with urllib.request.urlopen(req, timeout=5) as r:
            return r.url, r.read().decode()

    def session_cookie(self):
        return "rs_console=" + self.browser.get_cookie("rs_console")["value"]

    def text(self):
        return self.browser.find_element(By.TAG_NAME, "main").text

    def value(self, name):
        return self.browser.find_element(By.NAME, name).get_attribute("value")

    # --- cases ---------------------------------------------------------------------------------
    def test_a_pages_without_a_session_lead_to_the_login(self):
        self.browser.delete_all_cookies()
        for path in ("/", "/economy", "/players", "/player?id=7588", "/tables", "/codes", "/announcements",
                     "/operators", "/export/players.csv"):
            self.open(path)
            self.assertTrue(self.browser.current_url.endswith("/login"), path)
        self.shot("login")
        # A post without a session changes nothing either.
        req = urllib.request.Request(self.console + "/announcements/publish", b"title=x&content=y")
        with self.assertRaises(urllib.error.HTTPError) as refused:
            urllib.request.urlopen(req, timeout=5)
        self.assertEqual(refused.exception.code, 401)
        self.assertEqual(self.game_status("GET", "/wopa/jidi/v1.0.0/gonggao.php")[0], 404)
        # What the server answers by itself is a page too: an unknown path, a form over 16 KB.
        self.open("/nowhere")
        self.assertIn("There is no such page", self.text())
        with self.assertRaises(urllib.error.HTTPError) as large:
            urllib.request.urlopen(urllib.request.Request(self.console + "/tables/preview", b"t=" + b"x" * 20000),
                                   timeout=5)
        self.assertEqual(large.exception.code, 413)
        self.assertIn("larger than 16 KB", large.exception.read().decode())

    def test_b_a_wrong_password_is_refused_the_right_one_opens_and_logging_out_says_so(self):
        self.login("not the password")
        self.assertIn("Wrong operator name or password", self.text())
        self.assertEqual(self.browser.find_elements(By.TAG_NAME, "nav"), [])
        self.login()
        self.assertEqual(self.browser.find_element(By.TAG_NAME, "h2").text, "Activity")
        cookie = self.browser.get_cookie("rs_console")
        self.assertTrue(cookie["httpOnly"])
        self.assertEqual(cookie["sameSite"], "Strict")
        self.assertIn("expiry", cookie)
        self.click(self.browser.find_element(By.CSS_SELECTOR, "form[action='/logout'] button"))
        self.assertIn("You are logged out", self.text())
        self.open("/codes")
        self.assertTrue(self.browser.current_url.endswith("/login"))

    def test_c_an_uploaded_table_shows_its_returns_and_needs_a_confirmation_above_100_percent(self):
        self.login()
        self.open("/tables")
        self.submit("/tables/preview", table=BUILT_IN + "\n")  # pasted with its line end
        page = self.text()
        self.assertIn("Returns of the uploaded capture table", page)
        self.assertIn("105.0 %", page)  # type 0 in period 1: 52.5 % of 2 coins
        self.assertIn("95.0 %", page)   # period 2
        self.assertIn("pays back more than it takes", page)
        self.shot("table-preview")
        self.click(self.browser.find_element(By.CSS_SELECTOR, "form[action='/tables/publish'] button"))
        self.assertIn("Not published", self.text())
        self.assertEqual(self.game_status("GET", "/wopa/jidi/v1.0.0/gailv.php")[0], 404)

        self.submit("/tables/preview", table=BUILT_IN)
        self.browser.find_element(By.NAME, "confirm").click()
        self.click(self.browser.find_element(By.CSS_SELECTOR, "form[action='/tables/publish'] button"))
        self.assertIn("Published", self.text())
        self.assertEqual(self.game_get("/wopa/jidi/v1.0.0/gailv.php"), BUILT_IN)
        self.assertIn("Live capture table", self.text())
        self.shot("tables")

        # Errors name fields from 1, as the README does, and keep the table and its kind.
        self.submit("/tables/preview", table="52.5%abc%-")
        self.assertIn("Not published: field 2 ('abc')", self.text())
        self.assertEqual(self.value("table"), "52.5%abc%-")
        self.form("/tables/preview").find_element(By.CSS_SELECTOR, "input[value=boss]").click()
        self.submit("/tables/preview", table="1%x%")
        self.assertIn("boss field 2", self.text())
        self.assertTrue(self.browser.find_element(By.CSS_SELECTOR, "input[value=boss]").is_selected())

    def test_d_announcements_reach_the_game_with_their_history_and_keep_refused_text(self):
        self.login()
        self.open("/announcements")
        self.submit("/announcements/publish", title="Reef festival", content="Double coins all weekend")
        self.assertIn("Published as version", self.text())
        self.assertRegex(self.game_get("/wopa/jidi/v1.0.0/gonggao.php"), r"^Reef festival-Double coins all weekend-\d+$")
        history = self.browser.find_element(By.CSS_SELECTOR, "main table").text
        self.assertRegex(history, r"\d+ \d{4}-\d\d-\d\d \d\d:\d\d UTC alice Reef festival")
        # 200 "ä" fit the browser's 255 characters but are 400 bytes: refused, and kept.
        umlauts = "ä" * 200
        self.submit("/announcements/publish", title="Umlauts", content=umlauts)
        self.assertIn("takes 400 bytes; the game carries at most 255", self.text())
        self.assertEqual(self.value("content"), umlauts)
        self.assertEqual(self.value("title"), "Umlauts")
        self.submit("/announcements/publish", title="Bad-title", content="x")
        self.assertIn("Not published", self.text())
        self.assertEqual(self.value("title"), "Bad-title")
        self.shot("announcements")

    def test_e_codes_pay_the_reward_chosen_by_name_and_are_made_once(self):
        self.login()
        self.open("/codes")
        self.submit("/codes/create", code=" REEF2027 ", reward_kind="coins", coins="3000", uses="1", days="7")
        self.assertIn("Code REEF2027 created: it pays 3,000 coins", self.text())  # spaces around dropped
        self.assertEqual(self.game_post(GIFT, "code=REEF2027"), "3000")
        self.assertEqual(self.game_post(GIFT, "code=REEF2027"), "error")
        # A coin amount the game would pay as a shop item is refused, and the form keeps its values.
        self.submit("/codes/create", code="TWO", reward_kind="coins", coins="2", uses="3", days="5")
        self.assertIn("The game pays 0 to 4 as a shop item or the VIP pack", self.text())
        self.assertEqual((self.value("code"), self.value("coins"), self.value("uses"), self.value("days")),
                         ("TWO", "2", "3", "5"))
        self.submit("/codes/create", code="BIGBAG", reward_kind="item2", uses="2", days="7")
        self.assertEqual(self.game_post(GIFT, "code=BIGBAG"), "2")
        self.submit("/codes/create", code="VIPGIFT", reward_kind="vip", uses="1", days="7")
        self.assertEqual(self.game_post(GIFT, "code=VIPGIFT"), "4")
        self.submit("/codes/create", code="A B", reward_kind="coins", coins="10", uses="1", days="1")
        self.assertIn("cannot hold spaces", self.text())
        self.submit("/codes/create", code="SPARE", reward_kind="coins", coins="10", uses="5", days="1")
        self.click(self.browser.find_element(
            By.CSS_SELECTOR, "form[action='/codes/retire']:has(input[value='SPARE']) button"))
        self.assertIn("retired", self.text())
        self.assertEqual(self.game_post(GIFT, "code=SPARE"), "error")
        self.submit("/codes/create", code="SPARE", reward_kind="coins", coins="10", uses="5", days="1")
        self.assertIn("Code SPARE exists already (retired)", self.text())
        self.assertEqual(self.game_post(GIFT, "code=SPARE"), "error")
        with sqlite3.connect(self.db) as db:  # a code whose days ran out
            db.execute("INSERT INTO codes(code, reward, uses_left, expires_at) VALUES('OLDONE', 500, 3, 1000)")
        self.open("/codes")
        rows = {r.find_element(By.TAG_NAME, "td").text: r.text
                for r in self.browser.find_elements(By.CSS_SELECTOR, "main table tr") if r.find_elements(By.TAG_NAME, "td")}
        self.assertIn("Shop item: 300,000 coins 1 ", rows["BIGBAG"])
        self.assertIn("VIP pack", rows["VIPGIFT"])
        self.assertIn("used up", rows["VIPGIFT"])
        self.assertIn("3,000 coins 0", rows["REEF2027"])
        self.assertTrue(rows["OLDONE"].endswith("expired"))
        self.assertTrue(rows["SPARE"].endswith("retired"))
        self.shot("codes")
        # The redemptions as a file.
        _, redeems = self.console_get("/export/redeems.csv", self.session_cookie())
        self.assertTrue(redeems.startswith("redeemed_utc,code,client,delivered_utc\r\n"))
        self.assertIn(',"BIGBAG","127.0.0.1",', redeems)

    def test_f_activity_coins_and_player_pages_follow_the_backups(self):
        # The month before today as it arrived: two or three backups a day from each player.
        today = int(time.time()) // 86400
        rows, sent, latest = [], {}, {}
        for d in range(29, 0, -1):
            for p in range(12 + d % 7 * 3):
                for k in range(2 + (p + d) % 2):
                    rows.append(("hist%02d" % p, "userid=hist%02d&gamemoney=%d&gamezuanshi=1" % (p, 1 + d % 3),
                                 (today - d) * 86400 + 3600 + p * 60 + k))
                    sent[d] = sent.get(d, 0) + 1
                    latest[p] = 1 + d % 3
        with sqlite3.connect(self.db) as db:
            db.executemany("INSERT INTO backups(user_id, body, received_at) VALUES(?, ?, ?)", rows)
        # Today's, through the game's route.
        for coins in (2000, 2600, 1900):
            self.game_post(BACKUP, "userid=7588&gamemoney=%d&gamezuanshi=20&isvip=0&unlockRoomNum=3&"
                                   "leijichongzhi=28&viplevel=2" % coins)
        self.game_post(BACKUP, "userid=9001&gamemoney=150000&gamezuanshi=5")
        # Values the game never sends are refused, so they bend no total.
        for bad in ("userid=evil&gamemoney=-5000000&gamezuanshi=20", "userid=evil&gamemoney=1234567890123"):
            self.assertEqual(self.game_status("POST", BACKUP, bad)[0], 400)
        self.login()
        page = self.text()
        self.assertIn("Players today\n2", page)
        self.assertIn("Backups today\n4", page)
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "svg")), 3)
        self.open("/economy")
        held = sorted([1900, 150000] + list(latest.values()))
        n = len(held)
        median = held[n // 2] if n % 2 else (held[n // 2 - 1] + held[n // 2]) // 2
        page = self.text()
        self.assertIn("Coins held\n{:,}".format(sum(held)), page)
        self.assertIn("Diamonds held\n{:,}".format(25 + len(latest)), page)
        self.assertIn("Median coins\n{:,}".format(median), page)
        self.shot("economy")
        self.open("/player?id=9001")
        page = self.text()
        self.assertIn("Coins\n150,000", page)
        self.assertIn("Coins of 9001 over 1 backups", page)
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "svg circle")), 1)  # one backup shows
        self.open("/player?id=7588")
        page = self.text()
        for figure in ("VIP level\n2", "Rooms unlocked\n3", "Spend\n28", "Last seen\n", "over 3 backups"):
            self.assertIn(figure, page)
        self.shot("player")

        def backups_chart():
            self.open("/")
            chart = self.browser.find_elements(By.CSS_SELECTOR, "svg")[1]
            return chart, [t.text for t in chart.find_elements(By.CSS_SELECTOR, "text.value")]

        chart, before = backups_chart()
        self.assertEqual(before, [str(sent[d]) for d in range(29, 0, -1)] + ["4"])
        # Gridlines with values, the unit, and each day's value written on its bar.
        self.assertIn("backups a day", chart.text)
        self.assertGreaterEqual(len(chart.find_elements(By.CSS_SELECTOR, "line")), 3)
        self.shot("activity")
        # Retention keeps one backup a day per player past a week; the daily figures stay.
        pruned = subprocess.run([SERVER, "admin", "--db", self.db, "prune"], capture_output=True, text=True,
                                check=True).stdout
        self.assertGreater(int(pruned.split()[1]), 300)
        self.assertEqual(backups_chart()[1], before)

    def test_g_a_form_from_another_site_is_refused(self):
        self.login()
        self.open("/announcements")
        announcement = lambda: self.game_status("GET", "/wopa/jidi/v1.0.0/gonggao.php")
        before = announcement()
        console = self.console

        class Evil(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                body = ("<form id=f method=post action='%s/announcements/publish'>"
                        "<input name=title value=Hacked><input name=content value=Owned></form>"
                        "<script>document.getElementById('f').submit()</script>" % console).encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        # Threaded: Chromium's idle preconnection would hold a single-threaded server.
        evil = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Evil)
        threading.Thread(target=evil.serve_forever, daemon=True).start()
        try:
            self.browser.get("http://localhost:%d/" % evil.server_port)
            WebDriverWait(self.browser, 30).until(lambda b: b.current_url.startswith(console))
        finally:
            evil.shutdown()
        self.assertEqual(announcement(), before)

        # The same post with the session's cookie but without its token is refused too.
        self.open("/announcements")
        req = urllib.request.Request(self.console + "/announcements/publish", b"title=Hacked&content=Owned",
                                     headers={"Cookie": self.session_cookie()})
        with self.assertRaises(urllib.error.HTTPError) as refused:
            urllib.request.urlopen(req, timeout=5)
        self.assertEqual(refused.exception.code, 403)
        self.assertEqual(announcement(), before)

    def test_h_hostile_text_in_every_field_shows_as_text(self):
        hostile = "<img src=x onerror=alert(1)>\"'&amp;"
        code = "<img/src=x/onerror=alert(1)>\"'&amp;"  # a code holds no space
        self.game_post(BACKUP, "userid=" + urllib.parse.quote(hostile) + "&gamemoney=5&gamezuanshi=1")
        self.login()
        self.open("/announcements")
        self.submit("/announcements/publish", title=hostile, content=hostile)
        self.assertIn(hostile, self.browser.find_element(By.CSS_SELECTOR, "main table").text)
        self.open("/codes")
        self.submit("/codes/create", code=code, reward_kind="coins", coins="5", uses="1", days="1")
        self.assertIn("Code " + code + " created", self.text())
        self.open("/tables")
        self.submit("/tables/preview", table="</textarea>" + hostile)
        self.assertIn("Not published", self.text())
        self.assertEqual(self.value("table"), "</textarea>" + hostile)
        self.open("/player?id=" + urllib.parse.quote(hostile))
        self.assertIn("Coins of " + hostile, self.text())
        self.open("/economy")
        self.assertIn(hostile, self.text())
        self.open("/players?q=" + urllib.parse.quote("<img"))
        self.assertIn(hostile, self.text())
        # Nothing of it became markup on any page.
        for path in ("/announcements", "/codes", "/economy", "/players", "/player?id=" + urllib.parse.quote(hostile)):
            self.open(path)
            self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "main img"), [], path)

    def test_i_the_player_list_searches_pages_sorts_and_exports(self):
        for n in range(60):
            self.game_post(BACKUP, "userid=dev%03d&gamemoney=%d&gamezuanshi=1" % (n, 1000 + n * 37 % 60 * 1000))
        self.game_post(BACKUP, "userid=%3Dcmd()&gamemoney=7&gamezuanshi=1")  # a spreadsheet formula as an id
        self.login()
        self.click(self.browser.find_element(By.LINK_TEXT, "Players"))
        self.assertRegex(self.text(), r"\d+ players · page 1 of 2")
        self.click(self.browser.find_element(By.LINK_TEXT, "next ›"))
        self.assertIn("page 2 of 2", self.text())
        self.submit("/players", q="EV05")  # part of an id, in any case
        ids = [a.text for a in self.browser.find_elements(By.CSS_SELECTOR, "main table td.text a")]
        self.assertEqual(ids, ["dev%03d" % n for n in range(50, 60)])
        self.click(self.browser.find_element(By.XPATH, "//main//th/a[text()='Coins']"))
        coins = [int(r.find_elements(By.TAG_NAME, "td")[1].text.replace(",", ""))
                 for r in self.browser.find_elements(By.CSS_SELECTOR, "main table tr") if r.find_elements(By.TAG_NAME, "td")]
        self.assertEqual(coins, sorted(coins, reverse=True))
        self.assertEqual(len(coins), 10)  # the search stays while sorting
        self.open("/players")
        self.shot("players")
        _, players = self.console_get("/export/players.csv", self.session_cookie())
        self.assertTrue(players.startswith("user_id,coins,diamonds,vip_level,rooms,spend,backups,last_seen_utc\r\n"))
        self.assertIn('"dev059",' + str(1000 + 59 * 37 % 60 * 1000) + ",1,", players)
        self.assertIn("\"'=cmd()\",7,", players)  # not run as a formula
        _, backups = self.console_get("/export/backups.csv", self.session_cookie())
        self.assertIn(',"dev001",', backups)

    def test_j_a_session_ended_by_a_new_password_keeps_the_typed_announcement(self):
        self.login()
        self.open("/announcements")
        self.fill("/announcements/publish", title="Typed before", content="a new password ended the session")
        new_password = "another long passphrase"
        set_password(self.db, "alice", new_password)  # from the command line, another process
        type(self).password = new_password
        self.click(self.form("/announcements/publish").find_element(By.CSS_SELECTOR, "button[type=submit]"))
        self.assertIn("Your session has ended", self.text())
        self.assertIn("What you typed is kept", self.text())
        self.assertNotIn("Typed before", self.game_get("/wopa/jidi/v1.0.0/gonggao.php"))
        self.fill_login("alice", new_password)
        self.assertIn("What you typed is back", self.text())
        self.assertEqual(self.value("title"), "Typed before")
        self.assertEqual(self.value("content"), "a new password ended the session")
        self.click(self.form("/announcements/publish").find_element(By.CSS_SELECTOR, "button[type=submit]"))
        self.assertIn("Published as version", self.text())
        self.assertIn("Typed before", self.game_get("/wopa/jidi/v1.0.0/gonggao.php"))
        # A page opened with an ended session says so.
        self.browser.add_cookie({"name": "rs_console", "value": "0" * 64, "path": "/"})
        self.open("/codes")
        self.assertIn("Your session has ended", self.text())

    def test_k_an_operator_can_be_added_and_removed_and_their_sessions_end(self):
        self.login()
        self.click(self.browser.find_element(By.LINK_TEXT, "Operators"))
        self.submit("/operators/set", name="bob", new_password="bob's long password", your_password="wrong one!!")
        self.assertIn("your own password was not right", self.text())
        self.assertEqual(self.value("name"), "bob")
        self.submit("/operators/set", name="bob", new_password="bob's long password", your_password=self.password)
        self.assertIn("Operator bob can log in now", self.text())
        # Bob logs in from elsewhere.
        with urllib.request.urlopen(self.console + "/login", timeout=5) as r:
            token = re.search(r"rs_console_login=(\w+)", r.headers["Set-Cookie"]).group(1)

        class NoRedirect(urllib.request.HTTPRedirectHandler):
            def redirect_request(self, *args):
                return None

        body = urllib.parse.urlencode({"csrf": token, "name": "bob", "password": "bob's long password"}).encode()
        req = urllib.request.Request(self.console + "/login", body, headers={"Cookie": "rs_console_login=" + token})
        with self.assertRaises(urllib.error.HTTPError) as logged_in:  # the 303 to the console, not followed
            urllib.request.build_opener(NoRedirect).open(req, timeout=5)
        bob = re.search(r"rs_console=(\w+)", ";".join(logged_in.exception.headers.get_all("Set-Cookie"))).group(0)
        self.assertTrue(self.console_get("/codes", bob)[0].endswith("/codes"))
        self.shot("operators")
        self.submit("/operators/remove", your_password="not my password")
        self.assertIn("Nothing changed", self.text())  # a removal needs the remover's own password
        self.submit("/operators/remove", your_password=self.password)
        self.assertIn("Operator bob is removed", self.text())
        self.assertTrue(self.console_get("/codes", bob)[0].endswith("/login?ended=1"))
        self.assertNotIn("bob", self.browser.find_element(By.CSS_SELECTOR, "main table").text)
        # A new password of one's own keeps this session and ends the others.
        other = self.session_cookie()
        new_password = "a third long passphrase"
        self.submit("/operators/set", name="alice", new_password=new_password, your_password=self.password)
        type(self).password = new_password
        self.assertIn("Your password is changed; your other sessions have ended", self.text())
        self.assertTrue(self.console_get("/codes", other)[0].endswith("/login?ended=1"))
        self.open("/codes")
        self.assertEqual(self.browser.find_element(By.TAG_NAME, "h2").text, "Redeem codes")
        self.assertTrue(any("operator alice removed operator bob" in line for line in self.log))

    def test_l_a_database_held_by_another_process_gives_a_page_with_the_navigation(self):
        self.login()
        self.open("/announcements")
        holder = sqlite3.connect(self.db, timeout=1, isolation_level=None)
        holder.execute("BEGIN IMMEDIATE")
        try:
            self.submit("/announcements/publish", title="Blocked", content="while another process writes")
        finally:
            holder.execute("ROLLBACK")
            holder.close()
        self.assertIn("The database is busy", self.browser.find_element(By.TAG_NAME, "h2").text)
        self.assertIn("Nothing was changed", self.text())
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "nav a")), 7)
        self.shot("busy")

    def test_m_a_console_on_every_address_warns_that_it_speaks_plain_http(self):
        db = os.path.join(self.dir, "warn.db")
        p = subprocess.Popen([SERVER, "--db", db, "--listen", "127.0.0.1:0", "--admin-listen", "0.0.0.0:0"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            p.stdout.readline()
            self.assertTrue(p.stdout.readline().startswith("console on 0.0.0.0:"))
            self.assertIn("warning: the console on 0.0.0.0 is served over plain HTTP", p.stderr.readline())
        finally:
            p.terminate()
            p.wait(10)

    def test_z_failed_logins_are_throttled_but_a_known_browser_gets_in(self):
        self.login()
        known = self.browser.get_cookie("rs_console_device")
        self.assertIsNotNone(known)
        for _ in range(5):
            self.login("wrong password!")
        self.login()
        self.assertIn("Too many failed logins", self.text())
        self.assertTrue(any(re.search(r"login refused from 127\.0\.0\.1 while locked", l) for l in self.log))
        # The browser that logged in before keeps its own allowance.
        self.browser.delete_all_cookies()
        self.open("/login")
        self.browser.add_cookie({"name": known["name"], "value": known["value"], "path": "/"})
        self.login(keep_cookies=True)
        self.assertEqual(self.browser.find_element(By.TAG_NAME, "h2").text, "Activity")
        self.assertTrue(any("operator alice published announcement" in line for line in self.log))
        self.assertTrue(any("operator alice created code" in line for line in self.log))
        self.assertFalse(any(PASSWORD in line or self.password in line for line in self.log))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
