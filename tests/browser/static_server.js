// A plain static file server for a folder, as any web host would serve it: the file's
// bytes and a content type by its extension, no other headers.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Resolves to { url, server, close() } once it listens on a free port of 127.0.0.1.
function serveFolder(given) {
  const folder = path.resolve(given);
  const server = http.createServer((request, response) => {
    const address = new URL(request.url, 'http://localhost');
    const relative = decodeURIComponent(address.pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, relative);
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const type = types[path.extname(file)] || 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type, 'Content-Length': data.length });
      response.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({ url, server, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

module.exports = { serveFolder };
