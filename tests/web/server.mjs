// The page's own server (web/serve.mjs) on a free port of 127.0.0.1, as the tests start it:
// startServer(root, extraFiles, options), options as web/serve.mjs takes them.
import { startServer as serve } from '../../web/serve.mjs';

export function startServer(root, extraFiles = {}, options = {}) {
  return serve(root, { ...options, extraFiles });
}
