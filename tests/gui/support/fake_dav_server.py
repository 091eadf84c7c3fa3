#!/usr/bin/env python3
"""A CalDAV server that fails, for the sync tests: fake_dav_server.py MODE [CERT KEY].

Binds a free loopback port, prints it on one line and serves until it is
ended. MODE is one of
  500          every request is answered with 500 Internal Server Error
  garbage      every request is answered 207 with a body that is no XML
  late-garbage the collection itself reads well (PROPFIND Depth 0), every
               listing and report after it is garbage
  hang         every request is read and never answered
  huge         every request is answered 207 with a body of 1 GB, sent until
               the client stops reading
  redirect     every request is sent on to another host (127.0.0.2)
  ctag         a working calendar at /cal/ kept in memory that offers no
               sync-collection report, only its ctag, ETag listings,
               calendar-multiget, and PUT and DELETE with their ETag guards;
               it names its members with their names decoded ("%40" as "@")
               and refuses tasks (a VTODO is answered 403)
With CERT and KEY (PEM files) it speaks TLS with that certificate, which no
system trusts: a client that checks certificates never gets to see an answer.
"""
import http.server
import re
import sys
import threading
from urllib.parse import unquote
from xml.sax.saxutils import escape

STORE = {}  # path -> (etag, calendar data)
STATE = {"ctag": 0}
LOCK = threading.Lock()

MODE = sys.argv[1]

COLLECTION = b"""<?xml version="1.0" encoding="utf-8"?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
 <response><href>/cal/</href><propstat><prop>
  <resourcetype><collection/><C:calendar/></resourcetype>
  <displayname>Broken</displayname>
  <supported-report-set><supported-report><report><sync-collection/></report></supported-report>
  </supported-report-set>
 </prop><status>HTTP/1.1 200 OK</status></propstat></response>
</multistatus>"""


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def calendar(self, body):
        """The ctag mode: a small calendar server that keeps its objects."""
        with LOCK:
            if self.command == "PROPFIND" and self.path.rstrip("/") == "/cal":
                collection = ('<response><href>/cal/</href><propstat><prop><resourcetype>'
                              '<collection/><C:calendar/></resourcetype>'
                              '<displayname>Plain</displayname>'
                              '<CS:getctag>%d</CS:getctag><supported-report-set>'
                              '<supported-report><report><C:calendar-multiget/></report>'
                              '</supported-report></supported-report-set></prop>'
                              '<status>HTTP/1.1 200 OK</status></propstat></response>'
                              % STATE["ctag"])
                members = ""
                if self.headers.get("Depth") == "1":
                    for path, (etag, _) in sorted(STORE.items()):
                        members += ('<response><href>%s</href><propstat><prop>'
                                    '<getetag>%s</getetag></prop><status>HTTP/1.1 200 OK'
                                    '</status></propstat></response>' % (path, escape(etag)))
                return self.multistatus(collection + members)
            if self.command == "REPORT" and b"calendar-multiget" in body:
                out = ""
                for path in re.findall(rb"<[a-zA-Z]*:?href>([^<]*)</", body):
                    path = unquote(path.decode())
                    if path in STORE:
                        etag, data = STORE[path]
                        out += ('<response><href>%s</href><propstat><prop>'
                                '<getetag>%s</getetag><C:calendar-data>%s</C:calendar-data>'
                                '</prop><status>HTTP/1.1 200 OK</status></propstat></response>'
                                % (path, escape(etag), escape(data.decode())))
                return self.multistatus(out)
            if self.command == "PUT" and b"BEGIN:VTODO" in body:
                return self.send(403, b"", "text/plain")
            if self.command in ("PUT", "DELETE"):
                self.path = unquote(self.path)
                have = STORE.get(self.path)
                if self.headers.get("If-None-Match") == "*" and have:
                    return self.send(412, b"", "text/plain")
                match = self.headers.get("If-Match")
                if match and (not have or have[0] != match):
                    return self.send(412, b"", "text/plain")
                STATE["ctag"] += 1
                if self.command == "DELETE":
                    if not have:
                        return self.send(404, b"", "text/plain")
                    del STORE[self.path]
                    return self.send(204, b"", "text/plain")
                etag = '"%d"' % STATE["ctag"]
                STORE[self.path] = (etag, body)
                self.send_response(201 if not have else 204)
                self.send_header("ETag", etag)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            return self.send(403, b"", "text/plain")

    def multistatus(self, responses):
        body = ('<?xml version="1.0" encoding="utf-8"?><multistatus xmlns="DAV:" '
                'xmlns:C="urn:ietf:params:xml:ns:caldav" '
                'xmlns:CS="http://calendarserver.org/ns/">%s</multistatus>' % responses)
        self.send(207, body.encode(), "application/xml; charset=utf-8")

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        if MODE == "ctag":
            return self.calendar(body)
        if MODE == "hang":
            threading.Event().wait()
        if MODE == "huge":
            self.send_response(207)
            self.send_header("Content-Type", "application/xml")
            self.send_header("Content-Length", str(1 << 30))
            self.end_headers()
            chunk = b"<multistatus xmlns='DAV:'>" + b" " * (1 << 20)
            try:
                for _ in range(1 << 10):
                    self.wfile.write(chunk)
            except OSError:
                pass
            self.close_connection = True
            return
        if MODE == "redirect":
            self.send_response(301)
            self.send_header("Location", "http://127.0.0.2:%d%s" % (PORT, self.path))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if MODE == "500":
            self.send(500, b"Internal Server Error", "text/plain")
        elif MODE == "late-garbage" and self.command == "PROPFIND" and \
                self.headers.get("Depth") == "0":
            self.send(207, COLLECTION, "application/xml")
        else:
            self.send(207, b"<multistatus><<<\x00\xff not xml", "application/xml")

    def send(self, code, body, kind):
        self.send_response(code)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = answer


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) > 3:
    import ssl
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
PORT = server.server_address[1]
print(PORT, flush=True)
server.serve_forever()
