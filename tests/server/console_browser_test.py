#!/usr/bin/python3
"""The operator console driven in headless Chromium against a real reefshot-server.

Usage: console_browser_test.py SERVER_BINARY SCREENSHOT_DIR
Each page visited is saved as SCREENSHOT_DIR/console-<page>.png.
"""
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.error
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.support.ui import WebDriverWait

SERVER = sys.argv[1] if len(sys.argv) > 1 else "reefshot-server"
SHOTS = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp()
PASSWORD = "correct horse battery"

# The game's built-in capture table: period 1 pays back more than it takes.
BUILT_IN = "%".join(
    ["52.5"] * 4 + ["35"] * 2 + ["26.25"] * 2 + ["21"] * 2 + ["17.5"] * 2 + ["15"] * 2 + ["13.125"] * 2 +
    ["11.667", "10.5", "5.25", "3.5", "3", "2.625", "1.3125", "0.875", "0.8", "0.15"] +
    ["47.5"] * 4 + ["31.667"] * 2 + ["23.75"] * 2 + ["19"] * 2 + ["15.833"] * 2 + ["13.571"] * 2 + ["11.875"] * 2 +
    ["10.556", "9.5", "4.75", "3.167", "2.714", "2.375", "1.188", "0.792", "0.55", "0.15"] +
    ["45"] * 4 + ["30"] * 2 + ["22.5"] * 2 + ["16"] * 2 + ["15"] * 2 + ["12.857"] * 2 + ["11.25"] * 2 +
    ["10", "9", "4.5", "3", "2.57", "2.25", "1.125", "0.75", "0.5", "0.15"] +
    ["25", "50", "20", "50", "15", "50", "10", "50", "60", "0", "0"]) + "%-"


class Console(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="reefconsole-")
        cls.db = os.path.join(cls.dir, "s.db")
        subprocess.run([SERVER, "admin", "--db", cls.db, "set-password", "alice"], input=PASSWORD + "\n",
                       text=True, check=True, capture_output=True)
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

    def login(self, password=PASSWORD):
        self.browser.delete_all_cookies()
        self.open("/login")
        self.browser.find_element(By.NAME, "name").send_keys("alice")
        self.browser.find_element(By.NAME, "password").send_keys(password)
        self.click(self.browser.find_element(By.CSS_SELECTOR, "button[type=submit]"))

    def submit(self, form_action, **fields):
        """Fills and posts a form; the browser's own checks are off so that the server's are tried."""
        form = self.browser.find_element(By.CSS_SELECTOR, "form[action='%s']" % form_action)
        self.browser.execute_script("arguments[0].noValidate = true", form)
        for name, value in fields.items():
            box = form.find_element(By.NAME, name)
            self.browser.execute_script("arguments[0].removeAttribute('maxlength'); arguments[0].type = 'text'", box)
            box.clear()
            box.send_keys(value)
        self.click(form.find_element(By.CSS_SELECTOR, "button[type=submit]"))

    def game_get(self, path):
        with urllib.request.urlopen(self.game + path, timeout=5) as r:
            return r.read().decode()

    def game_post(self, path, body):
        with urllib.request.urlopen(self.game + path, body.encode(), timeout=5) as r:
            return r.read().decode()

    def text(self):
        return self.browser.find_element(By.TAG_NAME, "main").text

    # --- cases ---------------------------------------------------------------------------------
    def test_a_pages_without_a_session_lead_to_the_login(self):
        self.browser.delete_all_cookies()
        for path in ("/", "/economy", "/player?id=7588", "/tables", "/codes", "/announcements"):
            self.open(path)
            self.assertTrue(self.browser.current_url.endswith("/login"), path)
        self.shot("login")
        # A post without a session changes nothing either.
        req = urllib.request.Request(self.console + "/announcements/publish", b"title=x&content=y")
        with urllib.request.urlopen(req, timeout=5) as r:
            self.assertTrue(r.url.endswith("/login"))
        self.assertEqual(self.game_get_status("/wopa/jidi/v1.0.0/gonggao.php"), 404)

    def game_get_status(self, path):
        try:
            with urllib.request.urlopen(self.game + path, timeout=5) as r:
                return r.status
        except urllib.error.HTTPError as e:
            return e.code

    def test_b_a_wrong_password_is_refused_and_the_right_one_opens_the_console(self):
        self.login("not the password")
        self.assertIn("Wrong operator name or password", self.text())
        self.assertEqual(self.browser.find_elements(By.TAG_NAME, "nav"), [])
        self.login()
        self.assertEqual(self.browser.find_element(By.TAG_NAME, "h2").text, "Activity")
        cookie = self.browser.get_cookie("rs_console")
        self.assertTrue(cookie["httpOnly"])
        self.assertEqual(cookie["sameSite"], "Strict")
        self.assertIn("expiry", cookie)

    def test_c_an_uploaded_table_shows_its_returns_and_needs_a_confirmation_above_100_percent(self):
        self.login()
        self.open("/tables")
        self.submit("/tables/preview", table=BUILT_IN)
        page = self.text()
        self.assertIn("Returns of the uploaded capture table", page)
        self.assertIn("105.0 %", page)  # type 0 in period 1: 52.5 % of 2 coins
        self.assertIn("95.0 %", page)   # period 2
        self.assertIn("pays back more than it takes", page)
        self.shot("table-preview")
        self.click(self.browser.find_element(By.CSS_SELECTOR, "form[action='/tables/publish'] button"))
        self.assertIn("Not published", self.text())
        self.assertEqual(self.game_get_status("/wopa/jidi/v1.0.0/gailv.php"), 404)

        self.submit("/tables/preview", table=BUILT_IN)
        self.browser.find_element(By.NAME, "confirm").click()
        self.click(self.browser.find_element(By.CSS_SELECTOR, "form[action='/tables/publish'] button"))
        self.assertIn("Published", self.text())
        self.assertEqual(self.game_get("/wopa/jidi/v1.0.0/gailv.php"), BUILT_IN)
        self.assertIn("Live capture table", self.text())
        self.shot("tables")

        self.submit("/tables/preview", table="52.5%abc%-")
        self.assertIn("Not published", self.text())

    def test_d_a_published_announcement_reaches_the_game(self):
        self.login()
        self.open("/announcements")
        self.submit("/announcements/publish", title="Reef festival", content="Double coins all weekend")
        self.assertIn("Published as version", self.text())
        self.assertRegex(self.game_get("/wopa/jidi/v1.0.0/gonggao.php"), r"^Reef festival-Double coins all weekend-\d+$")
        self.submit("/announcements/publish", title="Bad-title", content="x")
        self.assertIn("Not published", self.text())
        self.shot("announcements")

    def test_e_a_created_code_pays_once_through_the_game_route_and_can_be_retired(self):
        self.login()
        self.open("/codes")
        self.submit("/codes/create", code="REEF2027", reward="3000", uses="1", days="7")
        self.assertIn("Code REEF2027 created", self.text())
        self.assertEqual(self.game_post("/google/v1/gift.php", "code=REEF2027"), "3000")
        self.assertEqual(self.game_post("/google/v1/gift.php", "code=REEF2027"), "error")
        self.submit("/codes/create", code="SPARE", reward="10", uses="5", days="1")
        self.submit("/codes/create", code="x", reward="0", uses="1", days="1")
        self.assertIn("Coins must be a whole number", self.text())
        self.click(self.browser.find_element(
            By.CSS_SELECTOR, "form[action='/codes/retire']:has(input[value='SPARE']) button"))
        self.assertIn("retired", self.text())
        self.assertEqual(self.game_post("/google/v1/gift.php", "code=SPARE"), "error")
        self.shot("codes")

    def test_f_activity_coins_and_player_history_follow_the_backups(self):
        for coins in (2000, 2600, 1900):
            self.game_post("/wopa/jidi/v1.0.0/update_acount.php",
                           "userid=7588&gamemoney=%d&gamezuanshi=20&isvip=0" % coins)
        self.game_post("/wopa/jidi/v1.0.0/update_acount.php", "userid=9001&gamemoney=150000&gamezuanshi=5")
        self.login()
        page = self.text()
        self.assertIn("Players today\n2", page)
        self.assertIn("Backups today\n4", page)
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "svg")), 3)
        self.shot("activity")
        self.open("/economy")
        self.assertIn("Coins held\n151,900", self.text())
        self.assertIn("Diamonds held\n25", self.text())
        self.shot("economy")
        self.open("/player?id=7588")
        self.assertIn("Coins of 7588 over 3 backups", self.text())
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "svg polyline")), 1)
        self.shot("player")

    def test_g_a_form_from_another_site_is_refused(self):
        self.login()
        self.open("/announcements")
        announcement = lambda: (self.game_get_status("/wopa/jidi/v1.0.0/gonggao.php"),
                                self.game_get("/wopa/jidi/v1.0.0/gonggao.php") if self.game_get_status("/wopa/jidi/v1.0.0/gonggao.php") == 200 else "")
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
        cookie = self.browser.get_cookie("rs_console")["value"]
        req = urllib.request.Request(self.console + "/announcements/publish", b"title=Hacked&content=Owned",
                                     headers={"Cookie": "rs_console=" + cookie})
        with self.assertRaises(urllib.error.HTTPError) as refused:
            urllib.request.urlopen(req, timeout=5)
        self.assertEqual(refused.exception.code, 403)
        self.assertEqual(announcement(), before)

    def test_h_hostile_text_in_every_field_shows_as_text(self):
        hostile = "<img src=x onerror=alert(1)>\"'&amp;"
        self.game_post("/wopa/jidi/v1.0.0/update_acount.php",
                       "userid=" + urllib.parse.quote(hostile) + "&gamemoney=5&gamezuanshi=1")
        self.login()
        self.open("/announcements")
        self.submit("/announcements/publish", title=hostile, content=hostile)
        self.assertIn(hostile, self.browser.find_element(By.CSS_SELECTOR, "main table").text)
        self.open("/codes")
        self.submit("/codes/create", code=hostile, reward="1", uses="1", days="1")
        self.assertIn("Code " + hostile + " created", self.text())
        self.open("/tables")
        self.submit("/tables/preview", table="</textarea>" + hostile)
        self.assertIn("Not published", self.text())
        self.assertEqual(self.browser.find_element(By.NAME, "table").get_attribute("value"), "</textarea>" + hostile)
        self.open("/player?id=" + urllib.parse.quote(hostile))
        self.assertIn("Coins of " + hostile, self.text())
        self.open("/economy")
        self.assertIn(hostile, self.text())
        # Nothing of it became markup on any page.
        for path in ("/announcements", "/codes", "/economy", "/player?id=" + urllib.parse.quote(hostile)):
            self.open(path)
            self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "main img"), [], path)

    def test_i_failed_logins_are_throttled_and_changes_are_logged_with_the_operator(self):
        for _ in range(5):
            self.login("wrong password!")
        self.login()
        self.assertIn("Too many failed logins", self.text())
        self.assertTrue(any("operator alice published announcement" in line for line in self.log))
        self.assertTrue(any("operator alice created code" in line for line in self.log))
        self.assertFalse(any(PASSWORD in line for line in self.log))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
