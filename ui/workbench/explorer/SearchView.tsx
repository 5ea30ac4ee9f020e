// The Search tab: the latest project search's results, one button per matching line.
import { matchParts, searchSummary } from './search-model';
import { openMatch, useSearchState } from './project-search';
import './explorer.css';

export function SearchView() {
  const { query, result, pending } = useSearchState();
  if (pending) return <div className="panel-empty">Searching for “{query}”…</div>;
  if (query === null || result === null) return <div className="panel-empty">Use the magnifier in the Explorer to search every file in the project.</div>;
  if (result.files.length === 0) return <div className="panel-empty">No results for “{query}”.</div>;
  return (
    <div className="search-results" data-testid="search-results">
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
    </div>
  );
}
