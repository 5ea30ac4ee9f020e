// The help tab: a page of the Markdown subset drawn as React text, never as HTML.
import { useEffect, useMemo, type ReactNode } from 'react';
import { fileNameOf } from '../documents/document-model';
import { canGoBack, currentPage } from './help-history';
import { followHelpLink, helpBack, scrollToAnchor, takePendingAnchor, useHelpHistory } from './help-service';
import { fitRow, parseHelpMarkdown, parseInline, type HelpBlock, type InlineSpan } from './markdown';

function Inline({ text }: { text: string }) {
  return <>{renderSpans(parseInline(text))}</>;
}

function renderSpans(spans: InlineSpan[]): ReactNode[] {
  return spans.map((span, index) => {
    switch (span.kind) {
      case 'text':
        return span.text;
      case 'code':
        return <code key={index}>{span.text}</code>;
      case 'strong':
        return <strong key={index}>{renderSpans(span.children)}</strong>;
      case 'emphasis':
        return <em key={index}>{renderSpans(span.children)}</em>;
      case 'link':
        return (
          <a
            key={index}
            href={span.target.startsWith('#') ? span.target : undefined}
            role="link"
            tabIndex={0}
            title={span.target}
            onClick={(event) => {
              event.preventDefault();
              void followHelpLink(span.target);
            }}
            onKeyDown={(event) => {
              if (event.key !== 'Enter') return;
              event.preventDefault();
              void followHelpLink(span.target);
            }}
          >
            {renderSpans(span.children)}
          </a>
        );
    }
  });
}

function Block({ block }: { block: HelpBlock }) {
  switch (block.kind) {
    case 'heading': {
      const Tag = `h${block.level}` as 'h1';
      return (
        <Tag id={block.id}>
          <Inline text={block.text} />
        </Tag>
      );
    }
    case 'paragraph':
      return (
        <p>
          <Inline text={block.text} />
        </p>
      );
    case 'code':
      return (
        <pre className={block.language ? `help-code language-${block.language.replace(/[^A-Za-z0-9_-]/g, '')}` : 'help-code'}>
          <code>{block.text}</code>
        </pre>
      );
    case 'list': {
      const items = block.items.map((item, index) => (
        <li key={index}>
          <Inline text={item} />
        </li>
      ));
      return block.ordered ? <ol>{items}</ol> : <ul>{items}</ul>;
    }
    case 'quote':
      return (
        <blockquote>
          <Inline text={block.text} />
        </blockquote>
      );
    case 'table':
      return (
        <div className="help-table-scroll">
          <table>
            <thead>
              <tr>
                {block.headings.map((heading, index) => (
                  <th key={index}>
                    <Inline text={heading} />
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {block.rows.map((row, rowIndex) => (
                <tr key={rowIndex}>
                  {fitRow(row, block.headings.length).map((cell, index) => (
                    <td key={index}>
                      <Inline text={cell} />
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      );
    case 'rule':
      return <hr />;
  }
}

export function HelpView() {
  const history = useHelpHistory();
  const page = currentPage(history);
  const blocks = useMemo(() => (page ? parseHelpMarkdown(page.content) : []), [page]);

  useEffect(() => {
    const anchor = takePendingAnchor();
    if (anchor) scrollToAnchor(anchor);
    else document.querySelector('.help-view')?.scrollTo({ top: 0 });
  }, [page]);

  if (!page) return null;
  const name = fileNameOf(page.path);
  const back = canGoBack(history);
  return (
    <div className="help-view" data-testid="help-view" aria-label={`${name} preview`} role="document">
      <div className="help-toolbar">
        <button
          type="button"
          className="button subtle"
          disabled={!back}
          aria-label="Back in help"
          title={back ? 'Back in help' : 'No previous help page'}
          onClick={helpBack}
        >
          ← Back
        </button>
        <span className="help-file" title={page.path}>
          <strong>{name}</strong> <span className="muted">{page.path}</span>
        </span>
      </div>
      <article className="help-page">
        {blocks.map((block, index) => (
          <Block key={index} block={block} />
        ))}
      </article>
    </div>
  );
}
