// Serves the designer's page on this machine's loopback and says where.
//   node scripts/serve-page.mjs PAGE_DIR [PORT]
// The port stays the same from run to run (8080 unless given): the browser
// keeps the page's files for one address, port included.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
};

// Serves the files of `root`, and nothing above it, on 127.0.0.1:`port` (0:
// any free port); resolves to the listening server.
export function servePage(root, port = 0) {
  const server = createServer((request, response) => {
    let path;
    try {
      path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (path.split('/').includes('..')) {
      response.writeHead(403).end();
      return;
    }
    if (path === '/') path = '/vitrano.html';
    try {
      const body = readFileSync(join(root, path));
      response.writeHead(200, { 'Content-Type': kTypes[extname(path)] || 'application/octet-stream',
                                'Cache-Control': 'no-store' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port = '8080'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node scripts/serve-page.mjs PAGE_DIR [PORT]');
    process.exit(2);
  }
  try {
    const server = await servePage(root, Number(port));
    console.log(`Vitrano is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops it)`);
  } catch (e) {
    console.error(`Cannot serve the page on port ${port}: ${e.message}. Choose another: make web-run PORT=8081`);
    process.exit(1);
  }
}
