// The workbench's icon set: small inline SVGs drawn on a 16-unit grid in currentColor.
import type { ReactNode, SVGProps } from 'react';

function Icon({ children, ...props }: SVGProps<SVGSVGElement> & { children: ReactNode }) {
  return (
    <svg
      width="16"
      height="16"
      viewBox="0 0 16 16"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.4"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
      {...props}
    >
      {children}
    </svg>
  );
}

export const LogoIcon = () => (
  <svg width="18" height="18" viewBox="0 0 18 18" aria-hidden="true" focusable="false">
    <rect x="1" y="1" width="16" height="16" rx="4" fill="var(--amber)" />
    <path d="M5.2 6.2 8 9l-2.8 2.8M9.6 12h3.4" stroke="var(--hl-ink)" strokeWidth="1.7" fill="none" strokeLinecap="round" strokeLinejoin="round" />
  </svg>
);
export const FolderIcon = () => (
  <Icon>
    <path d="M1.8 4.2c0-.6.5-1.1 1.1-1.1h3.3l1.5 1.6h5.4c.6 0 1.1.5 1.1 1.1v6.3c0 .6-.5 1.1-1.1 1.1H2.9c-.6 0-1.1-.5-1.1-1.1z" />
  </Icon>
);
export const FileIcon = () => (
  <Icon>
    <path d="M4 1.8h5l3 3v9.4H4z" />
    <path d="M9 1.8v3h3" />
  </Icon>
);
export const ChipIcon = () => (
  <Icon>
    <rect x="4" y="4" width="8" height="8" rx="1.2" />
    <path d="M6 1.8V4M10 1.8V4M6 12v2.2M10 12v2.2M1.8 6H4M1.8 10H4M12 6h2.2M12 10h2.2" />
  </Icon>
);
export const GearIcon = () => (
  <Icon>
    <circle cx="8" cy="8" r="2.2" />
    <path d="M8 1.6v1.8M8 12.6v1.8M1.6 8h1.8M12.6 8h1.8M3.5 3.5l1.3 1.3M11.2 11.2l1.3 1.3M3.5 12.5l1.3-1.3M11.2 4.8l1.3-1.3" />
  </Icon>
);
export const SearchIcon = () => (
  <Icon>
    <circle cx="7" cy="7" r="4.2" />
    <path d="m10.2 10.2 3.8 3.8" />
  </Icon>
);
export const ProblemIcon = () => (
  <Icon>
    <circle cx="8" cy="8" r="6" />
    <path d="m5.8 5.8 4.4 4.4M10.2 5.8l-4.4 4.4" />
  </Icon>
);
export const TerminalIcon = () => (
  <Icon>
    <rect x="1.8" y="2.6" width="12.4" height="10.8" rx="1.6" />
    <path d="m4.6 6.2 2.2 1.8-2.2 1.8M8.4 10.2h3" />
  </Icon>
);
export const ClearIcon = () => (
  <Icon>
    <path d="M5.4 3.4h8.2v9.2H5.4L1.8 8z" />
    <path d="m7.6 6.2 3.6 3.6M11.2 6.2l-3.6 3.6" />
  </Icon>
);
export const ChevronDownIcon = () => (
  <Icon>
    <path d="m4 6 4 4 4-4" />
  </Icon>
);
export const ChevronUpIcon = () => (
  <Icon>
    <path d="m4 10 4-4 4 4" />
  </Icon>
);
export const ChevronRightIcon = () => (
  <Icon>
    <path d="m6 4 4 4-4 4" />
  </Icon>
);
export const CloseIcon = () => (
  <Icon>
    <path d="m4 4 8 8M12 4l-8 8" />
  </Icon>
);
export const BuildIcon = () => (
  <Icon>
    <path d="M8 1.8 14.2 8 8 14.2 1.8 8z" fill="currentColor" stroke="none" />
  </Icon>
);
export const RunIcon = () => (
  <Icon>
    <path d="M4.4 2.6v10.8L13 8z" fill="currentColor" stroke="none" />
  </Icon>
);
export const StopIcon = () => (
  <Icon>
    <rect x="3.5" y="3.5" width="9" height="9" rx="1" fill="currentColor" stroke="none" />
  </Icon>
);
export const RestartIcon = () => (
  <Icon>
    <path d="M13 8a5 5 0 1 1-1.5-3.6" />
    <path d="M12 1.8v3h-3" />
  </Icon>
);
export const SunIcon = () => (
  <Icon>
    <circle cx="8" cy="8" r="2.8" />
    <path d="M8 1.4v1.6M8 13v1.6M1.4 8H3M13 8h1.6M3.3 3.3l1.1 1.1M11.6 11.6l1.1 1.1M3.3 12.7l1.1-1.1M11.6 4.4l1.1-1.1" />
  </Icon>
);
export const MoonIcon = () => (
  <Icon>
    <path d="M13.2 9.8A5.6 5.6 0 0 1 6.2 2.8a5.6 5.6 0 1 0 7 7z" />
  </Icon>
);
export const ToolIcon = () => (
  <Icon>
    <path d="M10.4 2.2a3.2 3.2 0 0 0-3.6 4.3L2.4 10.9a1.3 1.3 0 0 0 1.8 1.8L8.6 8.3a3.2 3.2 0 0 0 4.3-3.6L11 6.6 9.4 6.6V5z" />
  </Icon>
);
export const MonitorIcon = () => (
  <Icon>
    <rect x="1.8" y="2.4" width="12.4" height="8.6" rx="1.4" />
    <path d="M5.6 13.8h4.8M8 11v2.8" />
  </Icon>
);
export const DuplicateIcon = () => (
  <Icon>
    <rect x="2.5" y="2.5" width="8" height="8" rx="1.2" />
    <rect x="5.5" y="5.5" width="8" height="8" rx="1.2" />
  </Icon>
);
export const PlusIcon = () => (
  <Icon>
    <path d="M8 3v10M3 8h10" />
  </Icon>
);
/**
 * The "＋" of a label, drawn as the plus icon: the window's fonts may lack the full-width
 * plus. The character stays in the text (visually hidden) for readers, tests and search.
 */
export const PlusSign = () => (
  <span className="plus-sign">
    <PlusIcon />
    <span className="plus-sign-text">＋</span>
  </span>
);
export const TrashIcon = () => (
  <Icon>
    <path d="M2.8 4.2h10.4M6.2 4.2V2.6h3.6v1.6M4.2 4.2l.7 9.2h6.2l.7-9.2" />
  </Icon>
);
