// The Search tab: the latest project search's results, one button per matching line, and
// replace in files with a preview in which the user ticks the files to change.
import { matchParts, searchSummary } from './search-model';
import {
  applyReplace,
  openMatch,
  previewReplace,
  setReplacement,
  tickAllReplaceFiles,
  toggleReplaceFile,
  undoReplace,
  useSearchState,
  type ReplaceState,
} from './project-search';
import './explorer.css';

function ReplaceBar({ replace }: { replace: ReplaceState }) {
  const ticked = replace.ticked.length;
  return (
    <form
      className="replace-bar"
      onSubmit={(event) => {
        event.preventDefault();
        void previewReplace();
      }}
    >
      <input
        type="text"
        value={replace.replacement}
        placeholder="Replace with…"
        aria-label="Replace with"
        spellCheck={false}
        onChange={(event) => setReplacement(event.target.value)}
      />
      <button type="submit" className="button" disabled={replace.busy}>
        Preview replace
      </button>
      {replace.preview && (
        <button type="button" className="button primary" disabled={replace.busy || ticked === 0} onClick={() => void applyReplace()}>
          Replace in {ticked} file{ticked === 1 ? '' : 's'}
        </button>
      )}
      {replace.undo && (
        <button type="button" className="button" disabled={replace.busy} onClick={() => void undoReplace()}>
          Undo replace
        </button>
      )}
    </form>
  );
}

function ReplacePreview({ replace }: { replace: ReplaceState }) {
  const preview = replace.preview ?? [];
  if (preview.length === 0) return <div className="panel-empty">Nothing would change.</div>;
  const all = replace.ticked.length === preview.length;
  return (
    <div className="replace-preview" data-testid="replace-preview">
      <label className="replace-all">
        <input type="checkbox" checked={all} onChange={(event) => tickAllReplaceFiles(event.target.checked)} /> Tick every file
        <span className="muted"> — only ticked files change</span>
      </label>
      {preview.map((file) => (
        <section key={file.path} className="search-file">
          <label className="replace-file">
            <input
              type="checkbox"
              aria-label={`Replace in ${file.path}`}
              checked={replace.ticked.includes(file.path)}
              onChange={(event) => toggleReplaceFile(file.path, event.target.checked)}
            />
            <h4>
              {file.path} <span className="muted">{file.count}</span>
            </h4>
          </label>
          {file.lines.map((line) => (
            <div key={line.line} className="replace-line">
              <span className="search-line">{line.line}</span>
              <span className="search-text">
                <del>{line.before}</del>
                <ins>{line.after}</ins>
              </span>
            </div>
          ))}
        </section>
      ))}
    </div>
  );
}

export function SearchView() {
  const { query, result, pending, replace } = useSearchState();
  if (pending) return <div className="panel-empty">Searching for “{query}”…</div>;
  if (query === null || result === null) return <div className="panel-empty">Use the magnifier in the Explorer to search every file in the project.</div>;
  return (
    <div className="search-results" data-testid="search-results">
      {(result.files.length > 0 || replace.undo) && <ReplaceBar replace={replace} />}
      {result.files.length === 0 ? (
        <div className="panel-empty">No results for “{query}”.</div>
      ) : replace.preview ? (
        <ReplacePreview replace={replace} />
      ) : (
        <>
          <div className="search-summary">{searchSummary(result, query)}</div>
          {result.files.map((file) => (
            <section key={file.path} className="search-file">
              <h4>
                {file.path} <span className="muted">{file.matches.length}</span>
              </h4>
              {file.matches.map((match) => {
                const [before, hit, after] = matchParts(match);
                return (
                  <button
                    key={`${match.line}:${match.column}`}
                    type="button"
                    className="search-match"
                    title={`${file.path}:${match.line}`}
                    onClick={() => openMatch(file.path, match)}
                  >
                    <span className="search-line">{match.line}</span>
                    <span className="search-text">
                      {before}
                      <mark>{hit}</mark>
                      {after}
                    </span>
                    {match.count > 1 && <span className="search-count">{match.count}</span>}
                  </button>
                );
              })}
            </section>
          ))}
        </>
      )}
    </div>
  );
}
