// Serves a folder (the web build) on 127.0.0.1 only:
//   node web/serve.mjs [FOLDER] [PORT]      (PORT 0 picks a free one; the URL is printed)
// Browsers refuse to fetch the module's .wasm from file://, so the demo page needs a server.
// Only files under FOLDER are served; nothing is listed and nothing is written.

import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, resolve, sep } from 'node:path';

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.json': 'application/json; charset=utf-8', '.svg': 'image/svg+xml',
    '.png': 'image/png', '.ts': 'text/plain; charset=utf-8',
};

/** Starts the server; resolves to {server, url}. */
export function serve(folder, port = 0) {
    const root = resolve(folder);
    const server = createServer((req, res) => {
        let path;
        try {
            path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
        } catch {
            res.writeHead(400).end();
            return;
        }
        if (path.endsWith('/')) path += 'index.html';
        const file = resolve(root, '.' + path);
        let stat = null;
        try { if (file.startsWith(root + sep)) stat = statSync(file); } catch { /* not found */ }
        if (!stat || !stat.isFile() || (req.method !== 'GET' && req.method !== 'HEAD')) {
            res.writeHead(stat ? 405 : 404, { 'content-type': 'text/plain' }).end('not found\n');
            return;
        }
        res.writeHead(200, {
            'content-type': TYPES[extname(file)] ?? 'application/octet-stream',
            'content-length': stat.size,
            'cache-control': 'no-cache',
        });
        if (req.method === 'HEAD') res.end(); else createReadStream(file).pipe(res);
    });
    return new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, '127.0.0.1', () => {
            done({ server, url: `http://127.0.0.1:${server.address().port}/` });
        });
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const folder = process.argv[2] ?? 'build/web';
    const port = Number(process.argv[3] ?? 8019);
    const { url } = await serve(folder, port);
    console.log(`serving ${folder} at ${url} (Ctrl-C stops)`);
}
