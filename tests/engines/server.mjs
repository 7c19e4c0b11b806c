// A static server on the loopback address for the engines' own builds and the files the
// test wrote; it serves only the paths it was given.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".json": "application/json",
  ".png": "image/png",
};

// routes: URL path -> file; folders: URL prefix -> directory.
export function serve(routes, folders) {
  const server = http.createServer((request, response) => {
    const url = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    let file = routes[url];
    for (const [prefix, folder] of Object.entries(folders)) {
      if (!file && url.startsWith(prefix)) {
        const name = url.slice(prefix.length);
        if (!name.includes("/") && !name.startsWith(".")) file = path.join(folder, name);
      }
    }
    if (!file || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() });
    });
  });
}
